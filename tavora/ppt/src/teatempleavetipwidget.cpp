/*
 * Shows a title and a second line over a stretched mask picture, with wording that follows the
 * state of the live class. The constructor sets up the look of a class under way, so the widget is
 * complete before setLiveStatus is first called. After that setLiveStatus changes the labels in
 * place, and paintEvent draws only the background.
 */
#include <ppt/teatempleavetipwidget.h>

#include <corekit/globalenum.h>
#include <corekit/totalcommon.h>

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

TeaTempleaveTipWidget::TeaTempleaveTipWidget(QWidget *parent)
    : QWidget(parent)
{
    QFont font(totalcommon::getDefaultFontFamily(), 20, QFont::Normal, false);
    const QPalette palette = totalcommon::getPalette(Qt::white);

    m_pTitle = new QLabel(tr("teacher leave temporarily"), this);
    m_pTitle->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_pSecondLine = new QLabel(tr("class is wonderful,back at once"), this);
    m_pSecondLine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (QLabel *label : {m_pTitle, m_pSecondLine}) {
        label->setFont(font);
        label->setPalette(palette);
    }

    m_pLayout = new QVBoxLayout(this);
    m_pLayout->addWidget(m_pTitle);
    m_pLayout->addWidget(m_pSecondLine);
    m_pLayout->setSpacing(10);
    m_pLayout->setContentsMargins(10, 10, 10, 10);
}

TeaTempleaveTipWidget::~TeaTempleaveTipWidget() = default;

void TeaTempleaveTipWidget::setLiveStatus(int liveStatus)
{
    switch (liveStatus) {
    case GlobalEnum::LiveNotBegun:
        m_pTitle->setText(tr("class will start immediately"));
        m_pTitle->setAlignment(Qt::AlignCenter);
        m_pSecondLine->hide();
        break;
    // Text, alignment and visibility are all set again because the other states change them. Title
    // at the bottom and second line at the top of their cells makes the two meet in the middle.
    case GlobalEnum::LiveBegun:
        m_pTitle->setText(tr("teacher leave temporarily"));
        m_pTitle->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        m_pSecondLine->show();
        break;
    case GlobalEnum::LiveFinished:
        m_pTitle->setText(tr("class already over"));
        m_pTitle->setAlignment(Qt::AlignCenter);
        m_pSecondLine->hide();
        break;
    // An unknown status leaves the last shown state.
    default:
        break;
    }
}

void TeaTempleaveTipWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/res/mask.png")));
}
