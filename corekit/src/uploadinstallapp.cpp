// The installation-package upload, which uploads nothing.
#include <corekit/uploadinstallapp.h>

#include <corekit/httpsrequest.h>
#include <corekit/totalcommon.h>

// Stores the upload settings and ties the request's finished signal to recResponce, mapping client
// types 2 and 3 to 2 and others to 1.
UploadInstallApp::UploadInstallApp(const QString &baseAddress, int clientType, const QString &userId)
    : m_pRequest(new HTTPSRequest(this)), m_baseAddress(baseAddress),
      m_clientType(totalcommon::clientTypeToClientServerType(clientType)), m_userId(userId)
{
    connect(m_pRequest, &HTTPSRequest::postRequestFinished, this, &UploadInstallApp::onRecevieResponce);
}

UploadInstallApp::~UploadInstallApp() = default;

// Starts no request, so no recResponce follows a call, whatever the path.
void UploadInstallApp::upload(QString /*path*/)
{
}

void UploadInstallApp::onRecevieResponce(QVariant tag, QPair<int, int> result, QString body)
{
    emit recResponce(tag, result, body);
}
