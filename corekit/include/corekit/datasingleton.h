// The client's shared live-class state: what the room, the layouts and the start-up determined.
#pragma once

#include <corekit/corekit_global.h>
#include <corekit/functionmodulestatus.h>
#include <corekit/globalenum.h>

#include <wirelink/forbidlistitem.h>
#include <wirelink/query_user_info.h>

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QScreen;
class QWidget;

// A plain class read and written by the GUI thread only: no locks, no signals, and no setter
// with a side effect except the first-run flag, which writes the ini file.
class COREKIT_EXPORT DataSingleton
{
public:
    // What the teaching area shows, as the protocol numbers it.
    enum BoardStatus {
        BoardOther = 0,
        BoardCourseware = 1,
        BoardWhiteboard = 2,
    };

    enum GrantType {
        GrantOtherUser = 0, // another user holds the grant
        GrantNobody = 1,
        GrantThisUser = 2,  // the asked user holds it
    };

    enum StageOper {
        StageOthersOnly = 0, // others are on stage, the asked user is not
        StageNobody = 1,
        StageThisUser = 2,
    };

    // Created once, also when several threads ask at the same time; never destroyed.
    static DataSingleton *Instance();

    // Not owned. The main window after login, and the room's courseware window.
    QWidget *m_pTopWidget = nullptr;
    QWidget *m_pPptWidget = nullptr;

    GlobalEnum::ClassType getClassType() const;
    void setClassType(GlobalEnum::ClassType classType);
    GlobalEnum::LiveStatus getLiveStatus() const;
    void setLiveStatus(GlobalEnum::LiveStatus status);
    BoardStatus getBoardStatus() const;
    void setBoardStatus(const BoardStatus &status);
    GlobalEnum::ClassRecordingMode getClassRecordingMode() const;
    void setClassRecordingMode(const GlobalEnum::ClassRecordingMode &mode);
    GlobalEnum::Partner getPartner() const;
    void setPartner(GlobalEnum::Partner partner);
    int clientType() const;
    void setClientType(int clientType);
    GlobalEnum::startType getAppStartType() const;
    void setAppStartType(GlobalEnum::startType type);

    qint64 getStartTime() const;
    void setStartTime(const qint64 &msecs);
    qint64 getEndTime() const;
    void setEndTime(const qint64 &msecs);
    // Local clock minus the message server's clock at the join answer, in ms.
    qint64 getDiffTimeWithMSNServer() const;
    void setDiffTimeWithMSNServer(qint64 msecs);

    int getCurUserCount() const;
    void setCurUserCount(int count);
    qint64 getOnLineUserCount() const;
    void setOnLineUserCount(qint64 count);
    bool getForbidChat() const;
    void setForbidChat(bool forbidden);
    bool getForbidRoomChat() const;
    void setForbidRoomChat(bool forbidden);

    QPoint getPptPosition() const;
    void setPptPosition(const QPoint &position);
    QSize getPptSize() const;
    void setPptSize(const QSize &size);
    // The courseware window's rectangle: its position and size together.
    QRect getPPTRect() const;
    QRect getClassTitleRect() const;
    void setClassTitleRect(QRect rect);
    QRect getRectScreenRecording() const;
    void setRectScreenRecording(const QRect &rect);
    QSizeF getSmallVideoSize() const;
    void setSmallVideoSize(QSizeF size);
    QSizeF getBigVideoSize() const;
    void setBigVideoSize(QSizeF size);

    QString getLocalIp() const;
    void setLocalIp(QString ip);
    QString getDefaultFontFamily() const;
    void setDefaultFontFamily(QString family);
    QString getAwakeFromWebUrl() const;
    void setAwakeFromWebUrl(QString url);
    QString getClassBeginPage() const;
    void setClassBeginPage(QString page);
    QString getClassOverPage() const;
    void setClassOverPage(QString page);
    QMap<QString, QString> getPptNameInfo() const;
    void setPptNameInfo(const QMap<QString, QString> &names);
    const QVector<query_user_info> &getStuRankInfo() const;
    void setStuRankInfo(QVector<query_user_info> &ranks);
    bool getPPtAreaCanClick() const;
    void setPPtAreaCanClick(bool canClick);
    bool getPPtPageStepChangeByBtnClicked() const;
    void setPPtPageStepChangeByBtnClicked(bool byButton);

    // The one user holding the granted privilege; empty when nobody does.
    QString getGrantUser() const;
    void setGrantUser(QString userId);
    bool hasGrantUser() const;
    // An empty id never matches, not even while nobody holds the grant.
    bool isGrantUser(QString userId) const;
    void removeGrantUser();
    GrantType getGrantType(QString userId) const;

    QSet<QString> getForbidChatSet() const;
    void setForbidChatSet(QSet<QString> userIds);
    void addForbidChatItem(QString userId);
    void removeForbidChatItem(QString userId);
    void removeAllForbidChatSet();

    QSet<QString> getShieldToSpeakSet() const;
    void setShieldToSpeakSet(QSet<QString> userIds);
    void addShieldToSpeakItem(QString userId);
    void removeShieldToSpeakItem(QString userId);
    void removeAllShieldSpeakerSet();

    // Entries by the key the caller gives (the entry's user id); a key present is replaced.
    QMap<QString, forbidListItem> getForbidChatMap() const;
    void setForbidChatMap(QMap<QString, forbidListItem> items);
    void addForbidChatMapItem(QString key, forbidListItem item);
    void removeForbidChatMapItem(QString key);
    void removeAllForbidChatMap();

    QStringList getStageStu() const;
    void appendStageStu(QString userId);
    // Removes every occurrence.
    void removeStageStu(QString userId);
    void clearStageStu();
    bool hasStageStu(QString userId) const;
    StageOper getStuStageOper(QString userId) const;

    FunctionModuleStatus &getFuncModulesStatus();

    // The role of the current room record of the user context; asked on every call.
    bool isTeacher() const;
    bool isAssistant() const;
    bool isStudent() const;

    QScreen *getPrimaryScreen() const;
    // The first screen that is not the primary one; null when there is none.
    QScreen *getSecondScreen() const;

    // The courseware or video download domain of the ini file for the user's own region
    // (other false) or for the other one (other true); empty when the key is absent.
    QString getPptDomain(bool other) const;
    QString getVideoDomain(bool other) const;

    // Read once from "first-time-open-app" of "appInfo" in the ini file of the application
    // directory; true only for the value 1. Setting writes the file, and only once the flag
    // has been read and when the value changes.
    bool isFirstTimeOpenApp();
    void setFirstTimeOpenApp(bool value);

    // The application folder (totalcommon::setApplicationFolder): set once, early at start.
    void setAppPath(QString path);

private:
    DataSingleton();
    DataSingleton(const DataSingleton &);
    DataSingleton &operator=(const DataSingleton &);
    ~DataSingleton() = delete;

    QString getRealAppPath();
    QString iniFilePath();

    static DataSingleton *m_pInstance;

    QString m_localIp = QStringLiteral("127.0.0.1");
    QSizeF m_smallVideoSize = QSizeF(-1, -1);
    QSizeF m_bigVideoSize = QSizeF(-1, -1);
    GlobalEnum::ClassType m_classType = GlobalEnum::ClassTypeOVS;
    QStringList m_stageStudents;
    QString m_defaultFontFamily;
    QMap<QString, QString> m_pptNames;
    QSet<QString> m_shieldSpeakers;
    QSet<QString> m_forbidChatUsers;
    QMap<QString, forbidListItem> m_forbidChatItems;
    QString m_grantUser;
    bool m_forbidChat = false;
    bool m_forbidRoomChat = false;
    int m_curUserCount = 0;
    int m_clientType = 1;
    GlobalEnum::startType m_startType = GlobalEnum::enStartNormal;
    QPoint m_pptPosition = QPoint(0, 0);
    QSize m_pptSize = QSize(-1, -1);
    QRect m_classTitleRect;
    qint64 m_startTime = 0;
    qint64 m_endTime = 0;
    qint64 m_diffTimeWithServer = 0;
    std::unique_ptr<bool> m_firstTimeOpenApp; // allocated on the first read
    QVector<query_user_info> m_stuRanks;
    GlobalEnum::LiveStatus m_liveStatus = GlobalEnum::LiveNotBegun;
    QString m_classBeginPage;
    QString m_classOverPage;
    BoardStatus m_boardStatus = BoardOther;
    GlobalEnum::ClassRecordingMode m_recordingMode = GlobalEnum::RecordingNotChosen;
    QRect m_screenRecordingRect;
    GlobalEnum::Partner m_partner = GlobalEnum::PartnerRtcEngine;
    qint64 m_onlineUserCount = 0;
    QString m_awakeFromWebUrl;
    bool m_pptAreaCanClick = false;
    bool m_pptPageStepByButton = false;
    FunctionModuleStatus m_funcModulesStatus;
};
