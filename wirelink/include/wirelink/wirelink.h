// The protocol library's one client of the message server: requests out, answers and broadcasts dispatched.
#pragma once

#include <wirelink/available_award.h>
#include <wirelink/context.h>
#include <wirelink/coursewareinfo.h>
#include <wirelink/device_struct.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/ilaserprocesser.h>
#include <wirelink/imessageprocesser.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/kodectypes.h>
#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcroomwindowinfo.h>
#include <wirelink/text_struct.h>
#include <wirelink/wirelink_global.h>

#include <mirrow/mirrow.h>

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class AnswerDispatch;
class FrameCodec;
class QThread;
class SocketWorker;
struct answer_struct;
struct count_down;
struct vote_struct;
struct vote_submit;

// A process-wide singleton on the GUI thread. It owns the socket worker and its thread,
// wraps every request body into a package with its header, and turns every package the
// worker receives into a result record for the processors registered for its type. Every
// request builder of every feature is a method of this class, in its family's file
// (wirelink_<family>.cpp); the families' answer handlers are pure functions of their own
// (src/comunication/answerchain.h), asked in a fixed order, and what an answer does to the
// connection happens here.
class WIRELINK_EXPORT WireLink : public QObject
{
    Q_OBJECT

public:
    // Created on the first call, which is made on the GUI thread.
    static WireLink *getInstance();
    ~WireLink() override;

    // One entry per element of types, duplicates included. Processors are not owned.
    void registerMsgResponseCall(const QVector<kodec::MsgType> &types, IMessageProcesser *processor);
    // Removes every entry of the processor, whatever its type.
    void unregisterMsgResponseCall(IMessageProcesser *processor);
    // Replaces the receiver of laser-pointer frames; null removes it.
    void registerLaserResponseCall(ILaserProcesser *processor);

    // The worker's address list, port and list index; meant for the time before the first join.
    void setIps(const QStringList &ips);
    QStringList getIps() const;
    void setPort(int port);
    int getPort() const;
    void setCurrentIpIndex(int index);
    // The address of the latest connection attempt.
    QString getIp() const;
    bool isConnectWithLiveServer() const;
    void setKickedByServer(bool kicked);
    // While the user is leaving, a lost connection is neither reported nor retried.
    void setLeaveRoom(bool leaving);
    bool isLeaveRoom() const;

    // Class state (family Other, wirelink_other.cpp).
    void changeLiveStatus(int status, int videoSourceType);
    void readyToStartClassReq(int preparationTime);
    void broadBoardImage(int boardId);

    // Courseware pages, the whiteboard and courseware exercises (family PPt, wirelink_ppt.cpp).
    // An element of a courseware page (a stroke or shape, or a text), addressed by its courseware
    // id, page and inner index. Only while the socket is connected, else nothing is sent and the
    // result is empty; else the message number, which the answer with the pencil id carries.
    QString broadBoard(device_struct element);
    QString broadBoard(text_struct element);
    // The same on a whiteboard; the element's page fields are not sent.
    QString broadWhiteBoard(int boardId, device_struct element);
    QString broadWhiteBoard(int boardId, text_struct element);
    void broadPptUndoReq(QString pptId, int pageNum, int pencilId, int innerIndex);
    void broadPptRedoReq(QString pptId, int pageNum, int pencilId, int innerIndex);
    void broadWhiteBoardUndoReq(int boardId, int pencilId);
    void broadWhiteBoardRedoReq(int boardId, int pencilId);
    // Clears a courseware page or a whiteboard (an element of kind 10).
    void broadClearPens(QString pptId, int pageNum, int innerIndex);
    void broadClearWhiteBoardPens(int boardId);
    // The elements of a board after the first pencil id; the first board's from the start.
    void refreshWhiteBoardAdd(int boardId, int startPencilId);
    void refreshFirstBoardImage();
    void broadSwitchWhiteBoard(int boardId, int height, int width);
    // The laser pointer's position, as a free frame (no request, no report).
    void broadLaserPen(QPoint position);
    // Turns the courseware to a page, step or inner position under the caller's message number
    // (empty: a new one), which its answer carries.
    void broadPptChange(QString pptId, int pageNum, int step, int width, int height, int pageCount, QString pptName,
                        int innerIndex, int pptType, QString msgNo, QString domSelector);
    // The elements of a page: all of them, or those after the first pencil id.
    void broadPptImage(int pageNum, QString pptId, int innerIndex);
    void broadPptImageAdd(QString pptId, int pageNum, int startPencilId, int innerIndex);
    void getPPTPageStep(QString pptId, int pageNum);
    // The room's courseware and current page; the interactive courseware's configuration.
    void broadGetPptInfo();
    void broadGetInteractivePptInfo();
    // The exercise requests carry the caller's message number (empty: a new one), which their
    // answers carry; the analysis goes under a new one.
    void sendCoursewareExerciseStartReq(QString coursewareId, QString coursewareUrl, int questionCount,
                                        int onlineUserCount, const QVector<coursewareQuestion> &questions,
                                        int pageNum, int countdownSeconds, QString msgNo);
    void sendCoursewareExerciseStopReq(QString exerciseId, QString msgNo);
    void getCoursewareExerciseStatusReq(QString msgNo);
    void getCoursewareExerciseAnalysisReq(QString exerciseId, int questionIndex);
    // Hands the teacher's screenshot of a page to the assistant: its address, the courseware
    // and page it shows, the automatic flag and the description.
    void sendShotScreenInfo(QString screenUrl, QString coursewareId, int page, bool isAutoScreen,
                            QString description);

    // Entering and leaving the room (family JoinRoom, wirelink_room.cpp). The room record is the
    // one Mirrow holds; every request but the join carries its token.
    void joinRoom(JoinRoomInfo *info);
    void reJoinRoom();
    void getCourseInfo();
    void getLiveConfigInfo();
    void leaveRoom();

    // The RTC room and its windows, the six-seat stage, microphone and camera bans, raised hands,
    // and the public class's stage and media switches (family Video, wirelink_video.cpp). None
    // checks the connection or its arguments; ids and texts go out as they are, an int into an
    // unsigned field as its bit pattern. Positions are in the units of the program's video tiles.
    void addVideoList(unsigned int channel_user_id);
    // Every window id in order; the member goes out even for an empty list.
    void changeVideoList(QStringList window_list);
    void sendStageUpSimple(QString window_id, QPoint position, int width, int height);
    // The window id alone.
    void sendStageDownSimple(QString window_id);
    void sendStageMoveSimple(QString window_id, QPoint position, int width, int height);
    // The token alone.
    void get1v6StageUserList();
    void forbidAllMic(bool forbid);
    void joinRtcRoom(unsigned int channel_user_id);
    // The seats, then the stood-out windows, each in vector order; the member goes out even when
    // both are empty.
    void changeRtcRoomWindowList(const QVector<RtcRoomWindowInfo> &window_ids,
                                 const QVector<RtcRoomStageOutWindowInfo> &stageOutWindowInfos);
    void rtcRoomWindowStandOut(QString user_id, QString window_id, QPoint position, int width, int height);
    void rtcRoomWindowRecover(QString user_id, QString window_id);
    // The new position alone: the window keeps its size.
    void rtcRoomWindowMove(QString user_id, QString window_id, QPoint position);
    // One user's microphone in the RTC room (FORBID_RTC_MIC_REQ); forbid false allows it again.
    void forbidMic(QString user_id, QString nickname, unsigned int channel_user_id, bool forbid);
    void broadRaiseHands(bool raise);
    // One user's camera in the RTC room; forbid false allows it again.
    void videoMute(QString user_id, QString nickname, unsigned int channel_user_id, bool forbid);
    void getTencentConfig();
    // The public class's stage: opened under the id the answer names (the token alone goes
    // out), whose hands-up list is asked for page by page, a student picked onto it, let down,
    // and stopped. The caller keeps the stage id.
    void publicClassStartStageUpReq();
    void publicClassQueryHandsUpUserList(QString stageId, int pageNum, int pageSize);
    void publicClassPickHandsUpUserToStage(QString stageId, QString userId, int teacherChannelId);
    void publicClassLetUserStageDown(QString stageId, QString userId);
    void publicClassStopStageUp(QString stageId);
    // Both switches of the open class at once, and the query of both.
    void openClassSetMicCameraStatus(bool micDisabled, bool cameraDisabled);
    void openClassGetMicCameraStatus();

    // Stage, grant and window (family Stage, wirelink_stage.cpp).
    void sendWindowMove(QString windowId, QPoint point);
    void sendStageUpDownP2P(bool up, QString windowId, QString userId, QPoint point, Mirrow::ClientType clientType);
    void setStudentGrant(grant_user_info user);
    void sendRefuseStageUp(QString teacherId);
    void sendStageNotification(QString userId, bool operateType, QString windowId, unsigned channelUserId,
                               QPoint point);
    void getStageUserList();

    // Chat, the user list and moderation (family Chat, wirelink_chat.cpp).
    // A chat message (type CHAT_REQ from staff, STUDENT_CHAT_REQ from a student) with the
    // caller's running chat id, which the answer echoes. Only while the socket is connected:
    // otherwise nothing is sent and the result is empty; else the request's message number.
    QString broadMessage(QString content, int chatId, kodec::MsgType type);
    // The first page of the history, page size entries: the request carries no begin id (the
    // server's contract), the report record both values.
    void broadGetChatRecord(int beginId, int pageSize);
    // Forbids (or, by the operation, allows) one user's chat for the time-out in seconds.
    void broadForbidChat(QString userId, QString nickname, int operation, int timeoutSeconds);
    void broadChatControl(bool lock);
    void refreshUserList(int page, int pageSize);
    void refreshForbidList();
    void refreshGrantList();
    // Shields (operate 1) or unshields (0) one user's chat without telling the user.
    void shieldToSpeakInChat(QString userId, int operate);
    void refreshShieldSpeakList();
    void GetStudentForbidedTime();
    void getGroupCompetitionConfigReq();
    // The class notice: published (text and link, neither logged), deleted (the token alone),
    // and asked for (its empty member on the wire); the answers come through the chat family.
    void publishNotification(QString content, QString link);
    void deleteNotification();
    void requireNotification();

    // Rewards, the rank lists and the special awards (family Reward, wirelink_reward.cpp). The
    // server fills in the teacher and the names of an individual reward, draws each student's
    // share of a reward for everyone between the two counts, and answers both with
    // onSendRewardSuccess or onSendRewardFail.
    void sendRewardIndividual(QString stuId, int rewardCount);
    void sendEveryOneReward(int minReward, int maxReward);
    // A reward count reported under a teacher's id.
    void reportReward(QString teacherId, int count);
    // The own place among the ranked users; every user's (the teacher's view of the class).
    void queryRewardRank();
    void teacherQueryRewardRank();
    // Shows the rank list to the class.
    void sendRank();
    // How many rewards for everyone are left.
    void broadRefreshRewardNum();
    void getSpecialAwardList();
    // Hands out one of the listed awards; it goes out as not handed out before, whatever the
    // award says.
    void sendSpecialAward(const available_award &award);

    // Answer races, votes and the other interactions (family Interactive, wirelink_interactive.cpp). The records are
    // read during the call, never kept; the answers come back as the family's records.
    // Opens a race for the record's wait time; its answer makes the library ask for the race's
    // count at once.
    void broadStartAnswer(answer_struct *race);
    void broadApplyAnswer(QString questionId);
    void broadAnswerStop(QString questionId);
    void broadAnswerQuery(QString questionId);
    // Starts a vote of the type (the record's own type is not read): option_count options named
    // "A", "B", ... with the right ones marked; a quick survey (type 6) sends "yes" and then "no"
    // for every later option, and the record's description.
    void broadVote(vote_struct *vote, int type);
    // The chosen options as letters in the set's order; the type goes out as 0 and the last flag
    // changes nothing.
    void broadVoteSubmit(QString teacherId, vote_submit *submission, bool isRight, bool flag);
    void broadVoteStop(int type, QString questionId);
    void broadVoteQuery(QString questionId);
    // The per-student results of the six-seat class.
    void broadVoteQuery1V6(QString questionId);
    void queryGroupCompeteRank(QString questionId);
    // A count-down of the record's wait time (its time id is not sent), and its end by the time
    // id the start's answer named.
    void broadCountDown(count_down *countDown);
    void boradStopCountDown(QString timeId);
    // One page of the praised students.
    void sendPraiselistReq(int pageNum, int pageSize);
    // How many lucky draws are left (the token alone), and a draw of count winners.
    void sendGetRemainLotteyCountReq();
    void sendLotteryReq(int count, QString name, int lotteryType, int rewardCount);
    // The phonetic question: started with its sample text, its statistics at one score level
    // asked for under the caller's message number (empty: a new one), stopped.
    void broadPhoneticQuestion(QString sampleText);
    void broadPhoneticQuery(QString questionId, int level, QString msgNo);
    void broadStopPhoneticQuestion(QString questionId);
    // The subjective phonetic question: started (its empty member on the wire), stopped by the
    // id and start time of its answer (the start time is not logged), and the teacher's query
    // for one still open.
    void sendStartOpenPhoneticQuesReq();
    void sendStopOpenPhoneticQuesReq(QString questionId, qint64 startTime);
    void queryHasNoEndPhoneticQuestions();
    // The reading question: a sentence with the longest recording time, its answers, its end.
    void releaseReadingQuestion(QString sentence, qint64 maxRecordTime);
    void queryReadingQuestionAnswers(QString questionId);
    void sendEndAnswerReadingQuestion(QString questionId);
    // The class questionnaire started and counted (each the token alone).
    void startQuestionnaire();
    void queryQuestionnaire();
    // Where a question's uploaded screenshot is.
    void sendQuestionScreenshotSaveReq(QString questionId, QString url);

    // The shared media player's status and window (family Player, wirelink_player.cpp).
    void broadChangeMediaStatus(int toStatus, int type, QString url, long timepoint, QString id, QString medianame);
    void sendChangeMediaStatus(int changeWinType, int Mediatype, QPoint point, int width, int height, QString id);
    void broadGetMediaStatus();
    void broadGetMediaInfo();

    // Examinations and the virtual experiment, for the question-bank page (family QuestionBank,
    // wirelink_questionbank.cpp). The examination text passes unread; every int goes into its
    // 32-bit field as its bits; a request without fields still carries its empty member.
    void getExaminationConfigReq();
    // examinationType: 0 other, 1 before, 2 in, 3 after the class.
    void startExaminationReq(QString examination, QVector<int> groups, QVector<int> questionIndexes,
                             QVector<int> questionTypes, int examinationType, int onlineUserCount);
    void getExaminationResultOverviewReq(QString examinationId, int groupId);
    void getQuestionAnalysisReq(QString examinationId, int questionIndex);
    void getExaminationStudentRankReq(QString examinationId, int groupId, int pageNum, int pageSize);
    void getStudentExaminationResultReq(QString examinationId, QString userId);
    void getExaminationGroupRankReq(QString examinationId, int pageNum, int pageSize);
    void stopExaminationReq(QString examinationId);
    void getCompletedExaminationListReq();
    void checkExaminationStatusReq();
    void getExaminationByIdReq(QString examinationId);
    void checkNobookExperimentationStatusReq();

    // Process-wide values; each process that loads the library has its own. The library
    // reads only client_IP (the header of every request) and assigns none of them.
    static quint32 client_IP;             // the client's IPv4 address, first octet most significant
    static QString client_serverIp;       // the service domain ("/http/domain")
    static QString teacherLoginServeIp;   // the login domains
    static QString studentLoginServeIp;
    static QString appGuid;

signals:
    void sendMessage(kodec::RequestPackage *package);
    // A request frame a web page built (without its length field) as Base64 text. It is
    // checked before it goes out: a request package of a type allowed for web pages, sent
    // by nobody but the signed-in user, while the room is joined and not kicked.
    void sigSocketProxyRequest(QString strBase64);
    // An answer or broadcast for a web page: the frame that carried it, without its length
    // field, as Base64 text.
    void sigSocketProxyResOrBoardcast(QString strWinId, kodec::MsgType msgtype, QString binaryBase64);
    void sendLaserPen(kodec::Free *free);
    void sendCmd(kodec::Cmd *cmd);
    void startPing();
    void kickByServer(QString userId, QString reson);
    void pongCmd(uint userSize);
    void connectionLostInRoom();
    void socketError(int nErrorComeReason, QAbstractSocket::SocketError oError);
    void onSendRewardSuccess(bool bForIndividual);
    void onSendRewardFail(int nCode);
    void reConnectedSuccess();
    void onSendLuckyDrawFail(int nCode);

private slots:
    // frame: the bytes of the frame that carried the package, length field included.
    void getMessage(kodec::ResponsePackage *package, QByteArray frame);
    void getFree(kodec::Free *free);
    void onSockerError(QAbstractSocket::SocketError oError);
    void checkSocketProxyRequest(QString strBase64);

private:
    WireLink();
    WireLink(const WireLink &) = delete;
    WireLink &operator=(const WireLink &) = delete;

    static void stopWorkerAtExit();

    // Wraps and hands the body to the worker; the body is deleted here. Empty texts: a new
    // message number, the own user id as sender, no addressee. Returns the message number.
    QString _sendMessage(kodec::RequestMessage *body, kodec::MsgType type, const std::string &msgNo = {},
                         const std::string &fromUserId = {}, const std::string &toUserId = {});
    // A request body carrying the room record's token.
    static kodec::RequestMessage *newRequest();

    // Report fields of a request after "msgname" and "msgType", in order.
    using ReportFields = QList<QPair<QString, QVariant>>;
    // How a builder's road differs from the common one.
    struct RequestVariant
    {
        // Nothing at all (no record, no request) while the socket is not connected; the
        // result is then an empty text.
        bool onlyWhenConnected = false;
        // False: the envelope's record is the request's only one.
        bool ownReport = true;
        // The caller's message number, for an answer it matches; empty: a new one.
        std::string msgNo;
    };
    // The one road of a request builder: a "MSG" record of "msgname" (the schema's name of the
    // type, unless the builder's report spells it otherwise in name), "msgType" and the extra
    // fields (without any, the short form through logReport_MSG); then a body carrying the room
    // record's token, whose member fill selects and fills (selecting it puts it on the wire even
    // when it stays empty; null fill: the token alone); then _sendMessage. Returns the message
    // number. A builder of several requests takes this road once for each.
    QString sendRequest(kodec::MsgType type, const std::function<void(kodec::RequestMessage &)> &fill,
                        const ReportFields &extra = {}, const QString &name = {});
    QString sendRequest(const RequestVariant &variant, kodec::MsgType type,
                        const std::function<void(kodec::RequestMessage &)> &fill, const ReportFields &extra = {},
                        const QString &name = {});

    bool ifDisposErroeCode(kodec::MsgType type) const;
    // Puts the room's courseware host (the live configuration's) before each courseware's base
    // address of the configuration answer (wirelink_ppt.cpp).
    static void putCoursewareHost(getCoursewareInfo &config);
    // What a join-room or re-join answer does to the connection (wirelink_room.cpp).
    void applyRoomAnswer(kodec::MsgType type, const JoinRoomInfo &answer);
    // What a sent reward's answer signals (onSendRewardSuccess, onSendRewardFail), before the
    // chain reads the answer; other types signal nothing (wirelink_reward.cpp).
    void signalRewardOutcome(kodec::MsgType type, int code);
    // What an interaction answer does once the family has been asked, with the report lists as it
    // left them and its record (wirelink_interactive.cpp).
    void afterInteractiveAnswer(const kodec::ResponsePackage &package, const QStringList &keys,
                                const QList<QVariant> &values, const Context *record);
    // Why a web page's frame may not go out; empty when it may.
    QString refuseProxyFrame(const QByteArray &frame, int *msgType);

    static WireLink *m_instance;

    ILaserProcesser *m_pLaserProcesser = nullptr;
    SocketWorker *m_pSocketWorker = nullptr; // lives in m_pWorkerThread, deleted when it finishes
    QThread *m_pWorkerThread = nullptr;
    std::unique_ptr<AnswerDispatch> m_pDispatch; // the processors, and the records' way to them
    std::atomic<bool> m_leaving{true}; // read by the worker's thread
    QString m_ownUserId;
    std::unique_ptr<FrameCodec> m_pProxyCodec; // inflates web pages' frames for their check

    friend class WireLinkTestAccess;
};
