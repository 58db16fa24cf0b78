/*
 * Shows a notice as a painted band whose height follows its wrapped text. Measuring the text gives
 * one rectangle, which then serves three purposes: painting, the hover underline and the test
 * whether a press hits the link. So a changed text must go through the layout step before the next
 * paint or mouse event. Deleting runs a modal question and ends in a signal, leaving the removal
 * to the receiver.
 */
#include "cnotificationboard.h"

#include "chatrules.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/kxconfirmdialog.h>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <algorithm>

namespace {

constexpr int kMaxHeight = 71;

QFont noticeFont(bool underline)
{
    QFont font;
    font.setPixelSize(12);
    font.setUnderline(underline);
    return font;
}

} // namespace

CNotificationBoard::CNotificationBoard(QString content, QString url, bool deletable, QWidget *parent)
    : QWidget(parent)
    , m_strMeasureText(content)
    , m_strPaintText(content)
    , m_strUrl(url)
    , m_bDeletable(deletable)
{
    // Without tracking, move events would come only while a button is held, and the hover
    // underline would not appear.
    setMouseTracking(true);
    layoutText();
    if (m_bDeletable) {
        m_pDeleteBtn = new ClickableLabel(this, false);
        m_pDeleteBtn->setObjectName(QStringLiteral("m_pDeleteBtn"));
        // Written without a slash after the colon; Qt's resource paths accept it.
        m_pDeleteBtn->setIcons(QStringLiteral(":res/chat/delete_notice.png"), QString(), QString(), QString(), QString(),
                               QString(), QString());
        connect(m_pDeleteBtn, &ClickableLabel::click, this, &CNotificationBoard::onDeleteClicked);
        m_pDeleteBtn->show();
    }
}

void CNotificationBoard::setNotification(QString content, QString url)
{
    m_strMeasureText = content;
    m_strPaintText = content;
    m_strUrl = url;
    layoutText();
    update();
}

void CNotificationBoard::setDialogParent(QWidget *parent)
{
    m_pDialogParent = parent;
}

QString CNotificationBoard::content() const
{
    return m_strPaintText;
}

QString CNotificationBoard::url() const
{
    return m_strUrl;
}

QRect CNotificationBoard::textRect() const
{
    return m_textRect;
}

bool CNotificationBoard::isUnderlined() const
{
    return m_bHover;
}

// Measures the text with the font that is not underlined, so hovering does not change the layout.
// Has to run after each change of m_strMeasureText, since painting and hit testing rely on
// m_textRect.
void CNotificationBoard::layoutText()
{
    // The 230 sets where lines wrap; the 75 does not limit the result, as boundingRect returns the
    // full height of longer text.
    const QRect bounds = QFontMetrics(noticeFont(false))
                             .boundingRect(QRect(0, 0, 230, 75), Qt::TextWrapAnywhere, m_strMeasureText);
    // Adds 10 pixels above and below: a text 30 high gives a band of 50, while one 60 high would
    // need 80 and is held at 71. The text rectangle keeps its full height, so the widget's edge
    // cuts off the rest.
    setFixedHeight(std::min(bounds.height() + 20, kMaxHeight));
    m_textRect = QRect(25, 10, bounds.width(), bounds.height());
}

bool CNotificationBoard::insideText(const QPoint &pos) const
{
    // The border pixels do not count. A text 100 wide starts at 25 and its last column is 124, so
    // x from 26 to 123 is inside.
    return pos.x() > m_textRect.left() && pos.x() < m_textRect.topRight().x() && pos.y() > m_textRect.top()
        && pos.y() < m_textRect.bottomLeft().y();
}

bool CNotificationBoard::linkOpenable() const
{
    return chatrules::isOpenableNoticeLink(m_strUrl);
}

void CNotificationBoard::paintEvent(QPaintEvent *)
{
    // Placed at each paint because the final width is not known in the constructor; the button so
    // follows the right edge when the band is resized.
    if (m_pDeleteBtn)
        m_pDeleteBtn->move(width() - 20, 5);
    QPainter painter(this);
    painter.setPen(QColor(0xff, 0xf1, 0xda));
    painter.setBrush(QColor(0xff, 0xf1, 0xda));
    painter.drawRect(rect());
    painter.setFont(noticeFont(m_bHover));
    painter.setPen(QColor(0xff, 0xa9, 0x00));
    painter.drawText(m_textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, m_strPaintText);
}

void CNotificationBoard::mouseMoveEvent(QMouseEvent *event)
{
    // A link that may not be opened never sets the hover flag, so the underline shows exactly
    // where a press would open something.
    m_bHover = linkOpenable() && insideText(event->pos());
    update();
    QWidget::mouseMoveEvent(event);
}

void CNotificationBoard::mousePressEvent(QMouseEvent *event)
{
    if (linkOpenable() && insideText(event->pos()))
        QDesktopServices::openUrl(QUrl(m_strUrl, QUrl::StrictMode));
    QWidget::mousePressEvent(event);
}

void CNotificationBoard::leaveEvent(QEvent *event)
{
    m_bHover = false;
    update();
    QWidget::leaveEvent(event);
}

void CNotificationBoard::onDeleteClicked()
{
    // m_pDialogParent is a QPointer: if that widget has been deleted it reads as null, and the
    // banner's own window is used instead.
    QWidget *parent = m_pDialogParent ? m_pDialogParent.data() : window();
    QPointer<KXConfirmDialog> dialog =
        new KXConfirmDialog(parent, tr("tips"), tr("are you sure to delete the notification"),
                            KXConfirmDialog::OkCancelButton, true, KXConfirmDialog::tr("confirm"),
                            KXConfirmDialog::tr("cancel"), true, nullptr);
    // The banner may be gone once the modal run returns.
    QPointer<CNotificationBoard> self(this);
    const int result = dialog->exec();
    // Closed by a button it deletes itself; a run ended otherwise leaves it to us.
    if (dialog)
        dialog->deleteLater();
    // Result 0 is the one that goes on to the deletion; any other leaves the notice alone. The
    // self check must come first, because tr, emit and the members need a living banner.
    if (!self || result != 0)
        return;
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CNotificationBoard::onDeleteClicked"),
                                           QStringLiteral("CNotificationBoard::KXConfirmDialog::closeNotificationBoard BtnClicked ")});
    emit sig_deleteNotification();
}
