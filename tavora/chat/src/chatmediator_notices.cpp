// The chat's mediator and the class notice: the publishing dialog and the notice's answers and
// broadcasts on the panel's banner.
#include "chatmediator.h"

#include "chatform.h"
#include "chatinterests.h"
#include "chatproxy.h"
#include "cnotificationpub.h"

#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <QDateTime>

void ChatMediator::onPublishNotification(INotification *)
{
    DataSingleton *data = DataSingleton::Instance();
    // Made at the first request and then reused until onLeaveLiveroom drops it. The top widget is
    // its parent; should that delete the dialog, the QPointer turns null and the next request
    // makes a new one.
    if (!m_pNotificationPub) {
        m_pNotificationPub = new CNotificationPub(data->m_pTopWidget);
        connect(m_pNotificationPub, &CNotificationPub::sig_publishNotification, this, &ChatMediator::publishNotice,
                Qt::UniqueConnection);
        connect(m_pNotificationPub, &CNotificationPub::sig_pubDlgHide, this, &ChatMediator::hideNoticeDialog,
                Qt::UniqueConnection);
        connect(m_pNotificationPub, &CNotificationPub::sig_moduleBusy, this, [](bool busy) {
            DataSingleton::Instance()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::Announcement, busy);
        });
    }
    m_pNotificationPub->show(true);
    if (data->getClassType() == GlobalEnum::ClassTypeOpen && data->m_pTopWidget) {
        // The dialog's bottom right corner goes to the top widget's. For a 1280 x 720 widget the
        // corner is (1279, 719), as QRect counts the last pixel, so a 400 x 300 dialog moves to
        // (879, 419).
        const QPoint corner = data->m_pTopWidget->rect().bottomRight();
        m_pNotificationPub->move(corner.x() - m_pNotificationPub->width(), corner.y() - m_pNotificationPub->height());
    }
}

// Puts the text on the panel without waiting for the server. Making the banner visible is left to
// onNoticePublishRes, once the answer's code is 0, or to the broadcast.
void ChatMediator::publishNotice(QString strContext, QString strUrl)
{
    // The text and the link go into one arg() call, which fills both places in a single pass. With
    // chained calls a "%3" typed in the notice would itself be replaced by the link.
    CoreKit::Instance()->logReport_NOTICE(
        {QStringLiteral("ChatMediator::publishNotice"), QStringLiteral("publish_notification"),
         QStringLiteral("%1 %2/url:%3").arg(QDateTime::currentMSecsSinceEpoch()).arg(strContext, strUrl)});
    if (m_pChatProxy)
        m_pChatProxy->publishNotification(strContext, strUrl);
    if (m_pChatForm)
        m_pChatForm->showNotice(strContext, strUrl, DataSingleton::Instance()->isTeacher());
    hideNoticeDialog();
}

// Hides without deleting, so the same dialog and its connections serve the next request. Reached
// both after publishing and from the dialog's own hide signal.
void ChatMediator::hideNoticeDialog()
{
    if (m_pNotificationPub)
        m_pNotificationPub->hide();
}

// Hands over the text and the link only; unlike the publish broadcast it doesn't switch the
// banner's visibility.
void ChatMediator::onReceiveNotification(INotification *n)
{
    if (const notification_struct *notice = notify::bodyOf<notify::ReceiveNotification>(n); notice && m_pChatForm)
        m_pChatForm->showNotice(notice->notice_content, notice->notice_link, DataSingleton::Instance()->isTeacher());
}

void ChatMediator::onNoticePublishBroadcast(INotification *n)
{
    const notification_struct *notice = notify::bodyOf<notify::NoticePublishBroadcast>(n);
    if (!notice || !m_pChatForm)
        return;
    // The text is set first, so the banner doesn't become visible with the previous notice.
    m_pChatForm->showNotice(notice->notice_content, notice->notice_link, DataSingleton::Instance()->isTeacher());
    m_pChatForm->setNoticeVisible(true);
}

void ChatMediator::onNoticePublishRes(INotification *n)
{
    const notification_struct *answer = notify::bodyOf<notify::NoticePublishRes>(n);
    // The text is already on the panel from publishNotice, so a success only has to make it
    // visible. Another code leaves the visibility as it is.
    if (answer && answer->code == 0 && m_pChatForm)
        m_pChatForm->setNoticeVisible(true);
}

void ChatMediator::onNoticeDeleteBroadcast(INotification *n)
{
    // A broadcast is taken as done once it has a body; only the answer below has its code checked.
    if (notify::bodyOf<notify::NoticeDeleteBroadcast>(n) && m_pChatForm)
        m_pChatForm->setNoticeVisible(false);
}

void ChatMediator::onNoticeDeleteRes(INotification *n)
{
    const notification_struct *answer = notify::bodyOf<notify::NoticeDeleteRes>(n);
    // After a failed delete the notice still stands, so the banner is left alone.
    if (answer && answer->code == 0 && m_pChatForm)
        m_pChatForm->setNoticeVisible(false);
}

void ChatMediator::onNoticeQueryRes(INotification *n)
{
    const notification_struct *notice = notify::bodyOf<notify::NoticeQueryRes>(n);
    if (!notice || !m_pChatForm)
        return;
    // An answer without content means the room has no notice: a banner left from before, as after
    // re-entering, is hidden and its text isn't touched.
    if (notice->notice_content.isEmpty()) {
        m_pChatForm->setNoticeVisible(false);
        return;
    }
    m_pChatForm->showNotice(notice->notice_content, notice->notice_link, DataSingleton::Instance()->isTeacher());
    m_pChatForm->setNoticeVisible(true);
}
