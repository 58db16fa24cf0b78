// WireLink's requests of the interactions (races, votes, count-downs, draws, spoken questions, questionnaires), and
// what their answers do beyond their records.
#include <wirelink/wirelink.h>

#include <wirelink/answer_struct.h>
#include <wirelink/count_down.h>
#include <wirelink/vote_struct.h>
#include <wirelink/vote_submit.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <QChar>
#include <QDebug>

namespace {

// Option number n is the letter of code 65 + n: "A" for 0, and on past "Z" in code order.
std::string optionLetter(int number)
{
    return QString(QChar(ushort(65 + number))).toStdString();
}

// The short report form with one argument: its third value goes under "msgArgv".
QList<QPair<QString, QVariant>> argument(const QString &value)
{
    return {{ReportKey::MsgArgv, value}};
}

} // namespace

void WireLink::broadStartAnswer(answer_struct *race)
{
    const quint32 waitTime = quint32(race->wait_time);
    sendRequest(kodec::OPEN_CONTEST_REQ,
                [&](kodec::RequestMessage &body) { body.mutable_open_contest()->set_wait_time(waitTime); });
}

void WireLink::broadApplyAnswer(QString questionId)
{
    sendRequest(
        kodec::SUBMIT_CONTEST_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_submit_contest()->set_question_id(questionId.toStdString()); },
        {{QStringLiteral("questionID"), questionId}});
}

void WireLink::broadAnswerStop(QString questionId)
{
    sendRequest(
        kodec::CLOSE_CONTEST_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_close_contest()->set_question_id(questionId.toStdString()); },
        {{QStringLiteral("answerID"), questionId}});
}

void WireLink::broadAnswerQuery(QString questionId)
{
    sendRequest(
        kodec::QUERY_CONTEST_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_query_contest()->set_question_id(questionId.toStdString()); },
        {{QStringLiteral("answerID"), questionId}});
}

void WireLink::broadVote(vote_struct *vote, int type)
{
    sendRequest(kodec::VOTE_START_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_VoteStart *start = body.mutable_vote_start();
        // An open enum: a number it does not name goes out as it is.
        start->set_type(kodec::VoteType(type));
        if (type == kodec::NO_RIGHT_SURVEY) {
            // The quick survey: its question, and "yes" before as many "no" as there are more options.
            start->set_vote_description(vote->description.toStdString());
            for (int i = 0; i < vote->option_count; ++i)
                start->add_options_array()->set_option_name(i == 0 ? "yes" : "no");
            return;
        }
        for (int i = 0; i < vote->option_count; ++i) {
            kodec::VoteOption *option = start->add_options_array();
            option->set_option_name(optionLetter(i));
            option->set_is_right(vote->right_options.contains(i));
        }
    });
}

void WireLink::broadVoteSubmit(QString teacherId, vote_submit *submission, bool isRight, bool)
{
    sendRequest(kodec::SUBMIT_VOTE_REQ, [&](kodec::RequestMessage &body) {
        kodec::RequestMessage_VoteSubmit *vote = body.mutable_submit_vote();
        vote->set_question_id(submission->question_id.toStdString());
        vote->set_is_right(isRight);
        vote->set_teacher_id(teacherId.toStdString());
        // In the set's own order; the debug output only, never a report.
        for (const int number : submission->selected_options) {
            qDebug() << "this is int to char test";
            qDebug().noquote() << QString(QChar(ushort(65 + number)));
            vote->add_option_names(optionLetter(number));
        }
    });
}

void WireLink::broadVoteStop(int type, QString questionId)
{
    // The type goes out, the report names the vote only.
    sendRequest(
        kodec::VOTE_STOP_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_VoteStop *stop = body.mutable_vote_stop();
            stop->set_question_id(questionId.toStdString());
            stop->set_type(kodec::VoteType(type));
        },
        argument(questionId));
}

void WireLink::broadVoteQuery(QString questionId)
{
    sendRequest(
        kodec::VOTE_QUERY_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_vote_query()->set_question_id(questionId.toStdString()); },
        argument(questionId));
}

void WireLink::broadVoteQuery1V6(QString questionId)
{
    sendRequest(
        kodec::VOTE_QUERY_1V6_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_vote_query_1v6()->set_question_id(questionId.toStdString()); },
        argument(questionId));
}

void WireLink::queryGroupCompeteRank(QString questionId)
{
    sendRequest(
        kodec::VOTE_GROUP_COMPETE_QUERY_REQ,
        [&](kodec::RequestMessage &body) {
            body.mutable_group_compete_query()->set_question_id(questionId.toStdString());
        },
        {{QStringLiteral("qustionID"), questionId}});
}

void WireLink::broadCountDown(count_down *countDown)
{
    const quint32 waitTime = quint32(countDown->wait_time);
    sendRequest(kodec::COUNT_DOWN_START_REQ,
                [&](kodec::RequestMessage &body) { body.mutable_count_down_start()->set_wait_time(waitTime); });
}

void WireLink::boradStopCountDown(QString timeId)
{
    sendRequest(
        kodec::COUNT_DOWN_END_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_count_down_end()->set_time_id(timeId.toStdString()); },
        {{QStringLiteral("countdownID"), timeId}});
}

void WireLink::sendPraiselistReq(int pageNum, int pageSize)
{
    sendRequest(
        kodec::QUERY_PRAISE_STUDENT_LIST_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_QueryPraiseStudentListReq *page = body.mutable_query_praise_student_list_req();
            page->set_page_num(quint32(pageNum));
            page->set_page_size(quint32(pageSize));
        },
        {{QStringLiteral("page_num"), pageNum}, {QStringLiteral("page_size"), pageSize}});
}

void WireLink::sendGetRemainLotteyCountReq()
{
    // The schema's empty get_remain_lottery_count stays unselected: the server reads the token.
    sendRequest(kodec::GET_REMAIN_LOTTERY_COUNT_REQ, nullptr);
}

void WireLink::sendLotteryReq(int count, QString name, int lotteryType, int rewardCount)
{
    sendRequest(
        kodec::LOTTERY_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_LotteryReq *draw = body.mutable_lottery_req();
            draw->set_count(quint32(count));
            draw->set_name(name.toStdString());
            // An open enum: a number it does not name goes out as it is.
            draw->set_lottery_type(kodec::LotteryType(lotteryType));
            draw->set_reward_count(quint32(rewardCount));
        },
        {{QStringLiteral("count"), count},
         {QStringLiteral("name"), name},
         {QStringLiteral("itype"), lotteryType},
         {QStringLiteral("iStarCount"), rewardCount}});
}

void WireLink::broadPhoneticQuestion(QString sampleText)
{
    // The id comes with the answer; the flags and the picture stay unset.
    sendRequest(kodec::VOICE_READ_START_REQ, [&](kodec::RequestMessage &body) {
        body.mutable_voice_read_start()->set_sample_text(sampleText.toStdString());
    });
}

void WireLink::broadPhoneticQuery(QString questionId, int level, QString msgNo)
{
    // The answer carries the caller's message number back.
    RequestVariant variant;
    variant.msgNo = msgNo.toStdString();
    sendRequest(
        variant, kodec::VOICE_READ_QUERY_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::VoiceReadLevelAnalysis *query = body.mutable_voice_read_query();
            query->set_question_id(questionId.toStdString());
            query->set_level(quint32(level));
        },
        {{QStringLiteral("phoneticID"), questionId}, {QStringLiteral("level"), level}});
}

void WireLink::broadStopPhoneticQuestion(QString questionId)
{
    sendRequest(
        kodec::VOICE_READ_STOP_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_voice_read_stop()->set_question_id(questionId.toStdString()); },
        argument(questionId));
}

void WireLink::sendStartOpenPhoneticQuesReq()
{
    sendRequest(kodec::SUBJECTIVE_PHONETIC_START_REQ,
                [](kodec::RequestMessage &body) { body.mutable_subjective_phonetic_start_req(); });
}

void WireLink::sendStopOpenPhoneticQuesReq(QString questionId, qint64 startTime)
{
    // The start time goes out bit for bit; the record names the question only.
    sendRequest(
        kodec::SUBJECTIVE_PHONETIC_STOP_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_SubjectivePhoneticStopReq *stop = body.mutable_subjective_phonetic_stop_req();
            stop->set_question_id(questionId.toStdString());
            stop->set_start_time(quint64(startTime));
        },
        {{QStringLiteral("questionid"), questionId}});
}

void WireLink::queryHasNoEndPhoneticQuestions()
{
    sendRequest(kodec::TEACHER_QUERY_SUBJECTIVE_PHONETIC_REQ,
                [](kodec::RequestMessage &body) { body.mutable_teacher_query_subjective_phonetic_req(); });
}

void WireLink::releaseReadingQuestion(QString sentence, qint64 maxRecordTime)
{
    sendRequest(
        kodec::READ_SENTENCE_START_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_ReadSentenceStart *start = body.mutable_read_sentence_start();
            start->set_text(sentence.toStdString());
            start->set_max_record_time(quint64(maxRecordTime));
        },
        {{QStringLiteral("qustion_text"), sentence}, {QStringLiteral("max_time"), maxRecordTime}});
}

void WireLink::queryReadingQuestionAnswers(QString questionId)
{
    sendRequest(
        kodec::READ_SENTENCE_QUERY_REQ,
        [&](kodec::RequestMessage &body) {
            body.mutable_read_sentence_query()->set_question_id(questionId.toStdString());
        },
        {{QStringLiteral("qustionID"), questionId}});
}

void WireLink::sendEndAnswerReadingQuestion(QString questionId)
{
    sendRequest(
        kodec::READ_SENTENCE_STOP_REQ,
        [&](kodec::RequestMessage &body) { body.mutable_read_sentence_stop()->set_question_id(questionId.toStdString()); },
        {{QStringLiteral("qustionID"), questionId}});
}

void WireLink::startQuestionnaire()
{
    // The schema's empty questionnaire_req stays unselected: the server reads the token.
    sendRequest(kodec::QUESTIONNAIRE_REQ, nullptr);
}

void WireLink::queryQuestionnaire()
{
    // Likewise questionnaire_query_req.
    sendRequest(kodec::QUESTIONNAIRE_QUERY_REQ, nullptr);
}

void WireLink::sendQuestionScreenshotSaveReq(QString questionId, QString url)
{
    sendRequest(
        kodec::QUESTION_SCREENSHOT_SAVE_REQ,
        [&](kodec::RequestMessage &body) {
            kodec::RequestMessage_QuestionScreenshotSaveReq *shot = body.mutable_question_screenshot_save();
            shot->set_question_id(questionId.toStdString());
            shot->set_question_url(url.toStdString());
        },
        {{QStringLiteral("qustionID"), questionId}, {QStringLiteral("url"), url}});
}

void WireLink::afterInteractiveAnswer(const kodec::ResponsePackage &package, const QStringList &keys,
                                      const QList<QVariant> &values, const Context *record)
{
    const kodec::MsgType type = package.head_frame().msg_type();
    if (type == kodec::OPEN_CONTEST_RES) {
        // The opened race's count is asked for at once, under a new message number and without a
        // report of its own.
        if (const auto *race = dynamic_cast<const answer_struct *>(record)) {
            const std::string questionId = race->question_id.toStdString();
            RequestVariant variant;
            variant.ownReport = false;
            sendRequest(variant, kodec::QUERY_CONTEST_REQ, [&](kodec::RequestMessage &body) {
                body.mutable_query_contest()->set_question_id(questionId);
            });
        }
    } else if (type == kodec::LOTTERY_RES && package.result_frame().code() != 0) {
        emit onSendLuckyDrawFail(qint32(package.result_frame().code()));
    }
    // The family reports every answer it is asked about, so a type it handles is reported twice
    // (here and by the dispatch). Lists without a value form no pair, and so no record.
    if (!values.isEmpty())
        CoreKit::Instance()->logReport(keys, values, ReportCategory::Msg);
}
