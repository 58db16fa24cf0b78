// The interactions' proxy: the requests, with the stored ids or the ones given, and the question screenshot's upload.
#include "interactiveproxy.h"

#include <corekit/commonconstants.h>
#include <corekit/commonfileupload.h>
#include <corekit/corekit.h>

#include <mirrow/mirrow.h>

#include <wirelink/wirelink.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Handed to the upload as its tag and compared again in onUploadFinished; both ends must use this
// one constant, because an answer under another tag is dropped.
const QString kUploadTag = QStringLiteral("sign_post_question_image");

} // namespace

// The record goes straight on and this method does not set m_strVoteId: requests without an id
// keep using the earlier vote until the stored id is replaced.
void InteractiveProxy::broadVote(vote_struct *vote, int type) { m_pWireLink->broadVote(vote, type); }
void InteractiveProxy::broadVoteSubmit(QString teacherId, vote_submit *submission, bool bRight, bool bVote)
{
    m_pWireLink->broadVoteSubmit(teacherId, submission, bRight, bVote);
}
void InteractiveProxy::broadCountDown(count_down *countDown) { m_pWireLink->broadCountDown(countDown); }
void InteractiveProxy::broadStartAnswer(answer_struct *race) { m_pWireLink->broadStartAnswer(race); }

// The form without an id only fills in the stored one and calls the other overload. The stored id
// is not cleared, so calling it twice names the same countdown twice.
void InteractiveProxy::stopCountDown() { stopCountDown(m_strCountDownId); }
void InteractiveProxy::stopCountDown(QString timeId) { m_pWireLink->boradStopCountDown(timeId); }
void InteractiveProxy::queryVote() { queryVote(m_strVoteId); }
void InteractiveProxy::queryVote(QString questionId) { m_pWireLink->broadVoteQuery(questionId); }
void InteractiveProxy::queryVote1V6() { queryVote1V6(m_strVoteId); }
void InteractiveProxy::queryVote1V6(QString questionId) { m_pWireLink->broadVoteQuery1V6(questionId); }
// Stopping leaves m_strVoteId in place, so a later queryVote() can still ask for the results of
// the vote just stopped.
void InteractiveProxy::stopVote(int type) { stopVote(type, m_strVoteId); }
void InteractiveProxy::stopVote(int type, QString questionId) { m_pWireLink->broadVoteStop(type, questionId); }
void InteractiveProxy::queryAnswer() { queryAnswer(m_strContestId); }
void InteractiveProxy::queryAnswer(QString questionId) { m_pWireLink->broadAnswerQuery(questionId); }
void InteractiveProxy::stopAnswer() { stopAnswer(m_strContestId); }
void InteractiveProxy::stopAnswer(QString questionId) { m_pWireLink->broadAnswerStop(questionId); }
void InteractiveProxy::stopPhoneticQuestion() { stopPhoneticQuestion(m_strPhoneticId); }
void InteractiveProxy::stopPhoneticQuestion(QString questionId) { m_pWireLink->broadStopPhoneticQuestion(questionId); }
// The level's text is the request's message number: the statistics bring it back in their record.
void InteractiveProxy::queryPhonetic(int level)
{
    // Level 3, for example, is sent both as the number 3 and as the text "3". There is no overload
    // that takes an id, so the stored phonetic id has to be set before this call.
    m_pWireLink->broadPhoneticQuery(m_strPhoneticId, level, QString::number(level));
}

void InteractiveProxy::broadRaiseHands(bool raise) { m_pWireLink->broadRaiseHands(raise); }
void InteractiveProxy::applyAnswer(QString questionId) { m_pWireLink->broadApplyAnswer(questionId); }
void InteractiveProxy::publishPhoneticQuestion(QString text) { m_pWireLink->broadPhoneticQuestion(text); }
void InteractiveProxy::queryGroupCompeteRank(QString questionId) { m_pWireLink->queryGroupCompeteRank(questionId); }
void InteractiveProxy::releaseReadingQuestion(QString text, qint64 maxRecordMs)
{
    m_pWireLink->releaseReadingQuestion(text, maxRecordMs);
}
// Unlike the vote requests, this one and endReadingQuestion have no form that uses a stored id;
// the caller must pass the question's id.
void InteractiveProxy::queryReadingQuestionAnswers(QString questionId)
{
    m_pWireLink->queryReadingQuestionAnswers(questionId);
}
void InteractiveProxy::endReadingQuestion(QString questionId) { m_pWireLink->sendEndAnswerReadingQuestion(questionId); }
void InteractiveProxy::getRemainLotteryCount() { m_pWireLink->sendGetRemainLotteyCountReq(); }
void InteractiveProxy::sendLotteryReq(int count, QString name, int type, int rewardCount)
{
    m_pWireLink->sendLotteryReq(count, name, type, rewardCount);
}
void InteractiveProxy::sendPraiselistReq(int page, int pageSize) { m_pWireLink->sendPraiselistReq(page, pageSize); }
void InteractiveProxy::startOpenPhonetic() { m_pWireLink->sendStartOpenPhoneticQuesReq(); }
void InteractiveProxy::queryHasNoEndPhoneticQuestions() { m_pWireLink->queryHasNoEndPhoneticQuestions(); }
void InteractiveProxy::stopOpenPhonetic(QString questionId, qint64 startTime)
{
    m_pWireLink->sendStopOpenPhoneticQuesReq(questionId, startTime);
}
// Also the last step of the screenshot upload: onUploadFinished calls it with the stored vote id
// and the uri from the service's answer.
void InteractiveProxy::saveQuestionScreenshot(QString questionId, QString uri)
{
    m_pWireLink->sendQuestionScreenshotSaveReq(questionId, uri);
}

// -- the question screenshot --------------------------------------------------------------------

void InteractiveProxy::uploadQuestionScreenshot(QString path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    // The picture is read whole before the post, so the file can be closed here; after this the
    // path only supplies the file name.
    const QByteArray bytes = file.readAll();
    file.close();
    // readAll() returns no error of its own and may give an empty array when reading fails, so
    // this test covers a failed read as well as an empty file.
    if (bytes.isEmpty())
        return;

    const QString url = WireLink::client_serverIp + HttpConst::FileUploadPath;
    // QUrl gives the scheme in lower case, so an address written with "HTTPS" passes too, while
    // one without a scheme yields an empty text and is refused.
    if (QUrl(url).scheme() != QLatin1String("https")) {
        CoreKit::Instance()->logReport(
            {QStringLiteral("function"), QStringLiteral("error"), QStringLiteral("url")},
            {QStringLiteral("InteractiveProxy::uploadQuestionScreenshot"),
             QStringLiteral("not an https address: the upload carries the user's token, nothing is sent"), url},
            QStringLiteral("FLAG"));
        return;
    }
    // The token travels in a header only; the upload's records never show headers.
    commonfileupload::post(m_pHttpRequest, WireLink::client_serverIp, Mirrow::getInstance()->m_pJoinRoomInfo->token,
                           bytes, QFileInfo(path).fileName(), QVariant(kUploadTag));
}

// An answer passes four tests in order: its tag, the transfer's status, a readable body and the
// service's own code. The picture is attached only after the last one.
void InteractiveProxy::onUploadFinished(QVariant tag, QPair<int, int> status, QString body)
{
    if (tag.toString() != kUploadTag || status.first != 0)
        return;
    const commonfileupload::Answer answer = commonfileupload::readAnswer(body);
    if (!answer.read)
        return;
    // A readable answer with a non-zero code is logged as a refusal, whereas the earlier tests
    // return without a record here.
    if (answer.code != 0) {
        commonfileupload::logRefusal(QStringLiteral("InteractiveProxy::onUploadFinished"), answer.code);
        return;
    }
    // The vote id is read when the answer arrives, not when the upload began, so the picture goes
    // to the vote that is current at this moment.
    saveQuestionScreenshot(m_strVoteId, answer.uri);
}
