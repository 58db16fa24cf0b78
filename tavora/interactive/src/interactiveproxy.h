// The interactions' proxy: the server side of the interaction controller.
#pragma once

#include <pulsekit/proxy.h>

#include <wirelink/imessageprocesser.h>

#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

class HTTPSRequest;
class WireLink;
struct answer_struct;
struct count_down;
struct vote_struct;
struct vote_submit;

// Turns the interaction results and broadcasts into notifications (the record as the body) or
// into the ids it keeps, and sends the interaction requests with those ids, so that the
// controller never handles the ids of the current vote, race, countdown or question itself. It
// also uploads a question's screenshot over HTTPS and attaches it to the current vote.
//
// GUI thread only: WireLink calls procMessage there, HTTPSRequest answers there. The ids are
// replaced by each new start and emptied only by the controller.
class InteractiveProxy : public QObject, public Proxy, public IMessageProcesser
{
    Q_OBJECT

public:
    InteractiveProxy();
    ~InteractiveProxy() override;

    // The types registered with WireLink, in the order they are registered.
    static const QVector<kodec::MsgType> &messageTypes();

    void procMessage(kodec::MsgType type, Context *record) override;

    // The stored state; the countdown's and the phonetic question's ids are read by their requests.
    void setVoteTime(qint64 time);
    qint64 voteTime() const;
    void setCorrectSet(QSet<int> correct);
    QString voteId() const;
    void setVoteId(QString id);
    QString contestId() const;
    void setContestId(QString id);
    void setCountDownId(QString id);
    void setPhoneticId(QString id);
    QString readingQuestionId() const;

    // The requests (interactiveproxy_requests.cpp). The records are read during the call only.
    void broadVote(vote_struct *vote, int type);
    void broadVoteSubmit(QString teacherId, vote_submit *submission, bool bRight, bool bVote);
    void broadCountDown(count_down *countDown);
    void broadStartAnswer(answer_struct *race);
    // With the stored id, or with the id given.
    void stopCountDown();
    void stopCountDown(QString timeId);
    void queryVote();
    void queryVote(QString questionId);
    void queryVote1V6();
    void queryVote1V6(QString questionId);
    void stopVote(int type);
    void stopVote(int type, QString questionId);
    void queryAnswer();
    void queryAnswer(QString questionId);
    void stopAnswer();
    void stopAnswer(QString questionId);
    void stopPhoneticQuestion();
    void stopPhoneticQuestion(QString questionId);
    void queryPhonetic(int level);
    void broadRaiseHands(bool raise);
    void applyAnswer(QString questionId);
    void publishPhoneticQuestion(QString text);
    void queryGroupCompeteRank(QString questionId);
    void releaseReadingQuestion(QString text, qint64 maxRecordMs);
    void queryReadingQuestionAnswers(QString questionId);
    void endReadingQuestion(QString questionId);
    void getRemainLotteryCount();
    void sendLotteryReq(int count, QString name, int type, int rewardCount);
    void sendPraiselistReq(int page, int pageSize);
    void startOpenPhonetic();
    void queryHasNoEndPhoneticQuestions();
    void stopOpenPhonetic(QString questionId, qint64 startTime);
    void saveQuestionScreenshot(QString questionId, QString uri);

    // Uploads the picture file to the service's common files; its answer attaches the file to the
    // current vote. An empty path, a missing, unreadable or empty file send nothing. The upload
    // carries the user's token in a header, so it goes only to an https address: otherwise a
    // FLAG record says why and nothing is sent.
    void uploadQuestionScreenshot(QString path);

signals:
    // A lucky draw the server refused, with its code.
    void sig_luckyDrawFail(int nCode);

private slots:
    // The upload client's answers: only the screenshot's own successful ones count.
    void onUploadFinished(QVariant tag, QPair<int, int> status, QString body);

private:
    void onVoteStarted(const Context *record);

    WireLink *m_pWireLink;
    HTTPSRequest *m_pHttpRequest;
    QString m_strVoteId;
    qint64 m_nVoteTime = 0;
    QString m_strContestId;
    QString m_strCountDownId;
    QString m_strPhoneticId;
    QSet<int> m_setCorrect;
    QString m_strReadingQuestionId;
};
