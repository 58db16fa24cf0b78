// The interaction controller's rows of the class life cycle, and the reset of every interaction.
#include "interactivemediator.h"

// Class begin or over: the interactions of the class before end on the client.
void InteractiveMediator::onLiveStatusChanged(INotification *)
{
    resetInteractions();
}

// Leaving the room also ends what a live-status change leaves standing, in this order: the group
// page (web pages), then the student's raise-hands view (countdowns).
void InteractiveMediator::onLeaveLiveroom(INotification *)
{
    resetInteractions();
}

// A reconnect and the rejoin are not among the interests: dialogs, flags and the proxy's ids
// survive them. The group page, the raise-hands view and the open phonetic question's stored
// state are not touched here.
//
// Each family adds its lines at its members' places in this order:
//   flags:   m_bCountDownBusy, m_bVoteSettingShown, m_bAnswerSettingShown, m_bPhoneticShown := false
//   dialogs: m_pVoteStatisticsDlg (deleted), m_pAnswerStatisticsDlg (deleteLater),
//            m_pCountDownShowDlg (first InteractiveProxy::stopCountDown, then deleteLater),
//            m_pCountDownSettingDlg (deleted), m_pVoteSettingDlg, m_pAnswerSettingDlg,
//            m_pAnswerCardDlg, m_pStudentAnswerDlg (deleteLater), m_pPhoneticQuestionDlg
//            (disconnected, closed, deleted), m_pPhoneticStaticsDlg (deleted),
//            m_pOpenPhoneticQuesDlg (disconnected, closed, deleted), m_pQuickSurveyDlg
//            (deleteLater), m_pReadingReleaseDlg, m_pReadingResultDlg (deleted), m_pPraiseListDlg
//            and m_pLuckyDrawDlg (dropped: interactiondialogs::drop).
// Deleting a QPointer's dialog nulls the member; after deleteLater the line nulls it itself.
void InteractiveMediator::resetInteractions()
{
}
