// The upload program's client of the service: credentials, the lesson of a live id, upload notices.
#pragma once

#include "lessoninfo.h"
#include "ossinfo.h"

#include <pulsekit/proxy.h>

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class HTTPSRequest;

// GUI thread only. Requests return at once; any number may be in flight, and answers are told
// apart by their tag only (a lesson answer by the record's live id). Not registered with a
// facade: its owner holds it.
class ClipFerryProxy : public QObject, public Proxy
{
    Q_OBJECT

public:
    explicit ClipFerryProxy(QObject *parent = nullptr);
    ~ClipFerryProxy() override;

    void requestOssInfo();
    void requestLessonInfo(QString liveId);
    // status: 1 the file's upload starts, 2 it succeeded, 3 it failed. No answer is passed on.
    void notifyUpload(QString liveId, QString fileName, int status, QString bucketDomain);

signals:
    void sigOssInfo(ClipFerry::OssInfo info);
    void sigLessonInfo(bool isOk, ClipFerry::LessonInfo info);

public slots:
    void onRecevieResponce(QVariant strRequestSign, QPair<int, int> oNetworkErrorStatusCode, QString strResponse);

private:
    using Handler = void (ClipFerryProxy::*)(bool, QString);

    void parseOssInfo(bool ok, QString reply);
    void parseLessonInfo(bool ok, QString reply);

    HTTPSRequest *m_pHttpsRequest; // owned
    QHash<QString, Handler> m_handlers;
};
