// The application's own mediator (spelled so): the main window from the login on, the features'
// module views, the class type's layout and recording frame, the crash-upload arguments, the end
// of the program, and the window's buttons and keys.
#pragma once

#include "recordingframe.h"

#include <pulsekit/mediator.h>

#include <QObject>
#include <QPointer>

class ApplicationProxy;
class BaseMainWindow;

// Registered first, as "app_media"; lives until the process ends. GUI thread only.
class ApplicatinMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    ApplicatinMediator();
    ~ApplicatinMediator() override;

    void handleNotification(INotification *notification) override;

private:
    void onAppInit();
    void onLoginSuccess();
    void onGetClassInfo();
    void onLeaveLiveroom();
    void onComunicationIp(const QString &address);
    void addRecordingFrame();
    void removeRecordingFrame();

    // The main window's buttons and keys.
    void onClose();
    void leaveRoom();
    void onSetting();
    void onScreenShot(bool hideOtherWidget);
    void onShowOpenPhoneticQues();

    QPointer<BaseMainWindow> m_pMainWindow; // deleted as the former top widget by a later login
    bool m_inRoom = false;                  // from "get_class_info" to "leave_liveroom"
    ApplicationProxy *m_pProxy;             // child
    RecordingFrame m_recordingFrame;
};
