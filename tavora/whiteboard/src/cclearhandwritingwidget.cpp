// The clear-all pop-up's painted button.
#include <whiteboard/cclearhandwritingwidget.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <QPalette>
#include <QPixmap>

namespace {

// Shows one painted text button in a small pop-up and passes its click on as a signal; nothing is
// cleared here, and the pop-up does not hide itself. The pointer entering and leaving is passed on
// as well.
ButtonIcon *clearIcon(const QString &text, const QColor &color)
{
    return ButtonIcon::makeIcon(QPixmap(), 70, 32, QPoint(0, 0), text, QPoint(0, 0), 10, 70, 25, color, true, false);
}

} // namespace

CClearHandWritingWidget::CClearHandWritingWidget(QWidget *parent, bool arrowAtLeft)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setFixedSize(86, 34);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap(arrowAtLeft ? QStringLiteral(":/res/tooltips_left.png")
                                                                  : QStringLiteral(":/res/tooltips.png"))));
    setPalette(palette);

    const QString text = tr("clear all");
    const QColor normal(35, 205, 238);
    const QColor active(250, 0, 0);
    m_pClearBtn = new ClickableLabel(this, false);
    // Each clearIcon() call makes a separate object, so the two pictures in the active colour are
    // not shared between states.
    m_pClearBtn->setIcons(clearIcon(text, normal), clearIcon(text, active), clearIcon(text, active), nullptr, nullptr,
                          nullptr, nullptr);
    m_pClearBtn->setFixedSize(70, 32);
    // The 70 by 32 button at (8, 1) leaves 8 pixels at either side and 1 above and below in the 86
    // by 34 pop-up.
    m_pClearBtn->move(8, 1);
    m_pClearBtn->show();
    connect(m_pClearBtn, &ClickableLabel::click, this, &CClearHandWritingWidget::sig_clickQueryClearHandWriting);
}

void CClearHandWritingWidget::enterEvent(QEvent *)
{
    emit sig_focusIn();
}

void CClearHandWritingWidget::leaveEvent(QEvent *)
{
    emit sig_focusOut();
}
