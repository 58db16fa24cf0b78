/*
 * Holds a tip page and the content added later in a stack that shows one of them at a time. The
 * constructor puts the tip at index 0, so addWidget's content follows at index 1 and
 * setCurrentIndex chooses between them. setViewGeometry keeps m_size, the inner widget and the
 * content in step, and paintEvent draws the white background from m_size.
 */
#include <ppt/ppttabview.h>

#include <ppt/teatempleavetipwidget.h>

#include <corekit/datasingleton.h>

#include <QPainter>
#include <QStackedLayout>

PPTTabView::PPTTabView(int, QSize size, int margin, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    m_pInnerWidget = new QWidget(this);
    m_pInnerWidget->setContentsMargins(margin, margin, margin, margin);
    m_pInnerWidget->move(0, 0);
    m_pInnerWidget->resize(size);
    m_pStack = new QStackedLayout(m_pInnerWidget);

    m_pTip = new TeaTempleaveTipWidget(this);
    m_pStack->addWidget(m_pTip);
}

PPTTabView::~PPTTabView() = default;

void PPTTabView::addWidget(QWidget *widget)
{
    m_pContent = widget;
    m_pStack->addWidget(widget);
}

void PPTTabView::setCurrentIndex(int index, int liveStatus)
{
    if (!m_pStack)
        return;
    if (index == m_pStack->currentIndex() || index < 0 || index >= m_pStack->count())
        return;
    m_pStack->setCurrentIndex(index);
    if (index == 0)
        m_pTip->setLiveStatus(liveStatus);
}

void PPTTabView::setViewGeometry(int x, int y, int width, int height)
{
    move(x, y);
    resize(width, height);
    m_size = QSize(width, height);
    m_pInnerWidget->resize(m_size);
    // Only content that is an IModuleView is placed here, 10 pixels in from each edge: an inner
    // widget of 400 x 300 gives it 380 x 280.
    if (auto *content = dynamic_cast<kxmoduleview::IModuleView *>(m_pContent))
        content->setViewGeometry(10, 10, m_pInnerWidget->width() - 20, m_pInnerWidget->height() - 20);
    update();
}

void PPTTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int radius = DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOVS ? 20 : 0;
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRect(0, 0, m_size.width(), m_size.height()), radius, radius);
}
