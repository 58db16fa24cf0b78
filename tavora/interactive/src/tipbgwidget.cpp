/*
 * Draws a list of names, joined into one string, over a background picture. setNames builds the
 * string and asks for a repaint, and paintEvent draws it from there. The picture is scaled once,
 * in the constructor, to the widget's fixed size.
 */
#include "tipbgwidget.h"

#include <corekit/totalcommon.h>

#include <QPainter>
#include <QTextOption>

TipBGWidget::TipBGWidget(QWidget *parent)
    : QWidget(parent)
    , m_background(QPixmap(QStringLiteral(":/res/vote/vote_group_tip.png"))
                       .scaled(250, 114, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
    , m_font(totalcommon::getDefaultFontFamily())
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the tip must not take the focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(250, 114);
    m_font.setPixelSize(9);
    m_font.setWeight(50);
}

void TipBGWidget::setNames(const QStringList &names)
{
    m_names = names;
    m_strText = names.join(tr(","));
    update();
}

QString TipBGWidget::text() const
{
    return m_strText;
}

void TipBGWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // A long nickname without spaces has no word break, so lines may break inside a name to stay
    // within the 230-pixel text box.
    option.setWrapMode(QTextOption::WrapAnywhere);
    painter.drawText(QRectF(10, 20, width() - 20, height() - 30), m_strText, option);
}
