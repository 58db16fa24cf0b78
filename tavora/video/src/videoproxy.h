// The video feature's protocol processor: the RTC room's, the stage's and the open class's results
// as notifications, and the video requests forwarded to WireLink.
#pragma once

#include <pulsekit/proxy.h>

#include <wirelink/imessageprocesser.h>
#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcroomwindowinfo.h>

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>

class WireLink;

// Made and owned by each video mediator (not registered with the facade): it registers its
// message types with WireLink when made and unregisters when deleted. Each result becomes its
// notification with WireLink's record as the body (video/videonotifications.h). GUI thread only.
class VideoProxy : public QObject, public Proxy, public IMessageProcesser
{
    Q_OBJECT

public:
    VideoProxy();
    ~VideoProxy() override;

    // The types registered with WireLink, in the order of registration.
    static const QVector<kodec::MsgType> &registeredTypes();

    void procMessage(kodec::MsgType type, Context *record) override;

    // The stage id of the last answer to opening the open class's stage.
    QString stageId() const { return m_stageId; }

    // Each passes its arguments, in this order, to WireLink's request of the same name.
    void forbidMic(QString userId, QString userName, uint channelUid, bool forbid);
    void forbidAllMic(bool forbid);
    void videoMute(QString userId, QString userName, uint channelUid, bool mute);
    void joinRtcRoom(uint channelUid);
    void changeRtcRoomWindowList(QVector<RtcRoomWindowInfo> windowList,
                                 QVector<RtcRoomStageOutWindowInfo> stageOutWindowList);
    void rtcRoomWindowStandOut(QString userId, QString windowId, QPoint position, int width, int height);
    void rtcRoomWindowRecover(QString userId, QString windowId);
    void rtcRoomWindowMove(QString userId, QString windowId, QPoint position);
    void getTencentConfig();
    void openClassSetMicCameraStatus(bool microphone, bool camera);
    void openClassGetMicCameraStatus();
    void publicClassStartStageUpReq();
    void publicClassQueryHandsUpUserList(QString stageId, int page, int pageSize);
    void publicClassPickHandsUpUserToStage(QString stageId, QString userId, int channelUid);
    void publicClassLetUserStageDown(QString stageId, QString userId);
    void publicClassStopStageUp(QString stageId);

private:
    WireLink *m_pWireLink; // not owned
    // The RTC room's types whose notification is looked up by type; a type without an entry sends nothing.
    QMap<int, QString> m_notificationNames;
    QString m_stageId;
};
