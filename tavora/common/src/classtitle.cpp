/*
 * Paints a title over a picture and takes its size from that picture. setTitle() replaces the text
 * and repaints; the picture is loaded once and deleted with the widget.
 */
#include <common/classtitle.h>

#include <corekit/totalcommon.h>

#include <QFont>
#include <QPainter>
#include <QPixmap>

ClassTitle::ClassTitle(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_strTitle(title)
    , m_pPicture(new QPixmap(QStringLiteral(":/res/title.png")))
{
    resize(m_pPicture->size());
}

ClassTitle::~ClassTitle()
{
    delete m_pPicture;
}

void ClassTitle::setTitle(const QString &title)
{
    m_strTitle = title;
    update();
}

void ClassTitle::setViewGeometry(int x, int y, int width, int height)
{
    // Only the position is applied; the widget keeps the picture's size, which paintEvent() draws
    // unscaled.
    Q_UNUSED(width)
    Q_UNUSED(height)
    move(x, y);
}

void ClassTitle::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.drawPixmap(m_pPicture->rect(), *m_pPicture);
    painter.setPen(QColor(108, 84, 26));
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPointSize(12);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 20), size()), Qt::AlignHCenter, m_strTitle);
}
