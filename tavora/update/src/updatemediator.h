// The mediator of the update: the signed version check at every start and on the user's request,
// the decision, the offer, the failure form and the hand-over to the updater; the downloads are
// its UpdateDownload's.
#pragma once

#include "updatedownload.h"
#include "updaterules.h"

#include <pulsekit/mediator.h>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class HTTPSRequest;
class NeedUpdatForm;
class QNetworkReply;
class QTimer;
class UpdateProxy;
class UpdatFailedForm;

// Registered as "UpdateMedia" after UpdateProxy, which it finds by name. GUI thread only.
class UpdateMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    explicit UpdateMediator(const UpdateFolders &folders = UpdateFolders::ofThisProgram());
    ~UpdateMediator() override;

    void handleNotification(INotification *notification) override;

    // The signed check with the service's client type and the user id (empty before a login);
    // its answer is given up after 8000 ms.
    void requestVersionCheck(int clientType, const QString &userId);
    // The failure form, made once.
    void dealUpdateFailed();
    // Ends the program and starts the updater, which starts the program again when restart is set.
    void startUpdater(bool restart);

    UpdateDownload *download() const { return m_pDownload; }

public slots:
    void onRequestVersionFinished();
    void checkFinished(QNetworkReply *reply);
    void excuteUpdateOnWin(bool bNeedForceUpdate, NeedUpdatForm *pUpdateForm, int nSize);

private:
    void startCheck(bool manual);
    void onCheckTimedOut(QTimer *timer, QNetworkReply *reply);
    void showServerError(const updaterules::CheckAnswer &answer);
    void offerUpdate(updaterules::Decision decision);
    // No update goes on after a finished form or the failure form was closed: the start-up goes on
    // to the login; after a manual check the main window, hidden for the download, shows again.
    void goOn();
    void quitApplication();
    void sendStatus(int status);

    UpdateProxy *m_pUpdateProxy;
    QString m_strCurrentVersion;
    HTTPSRequest *m_pHttpRequest;
    QString m_strCheckUrl;
    updaterules::VersionOffer m_offer;
    bool m_bSmartUpdate = true; // until the first answer
    bool m_bManual = false;
    UpdateDownload *m_pDownload;
    QPointer<UpdatFailedForm> m_pFailedForm;
    QMap<QNetworkReply *, QTimer *> m_checkTimers;
};
