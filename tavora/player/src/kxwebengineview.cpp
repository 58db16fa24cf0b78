// The program's browser view: page messages to signals, and a reload asked for when a page fails.
#include <player/kxwebengineview.h>

#include <corekit/corekit.h>
#include <corekit/httpsrequest.h>

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>

namespace {

// The view trusts what the program trusts: the "ca" folder joins the CA list before a page loads.
void trustProgramCas()
{
    HTTPSRequest::loadCaCertificates();
}

} // namespace

KxWebEngineView::KxWebEngineView(const QString &url, QWidget *parent, bool flag)
    : CefViewWidget((trustProgramCas(), url), parent)
    , m_url(url)
    , m_flag(flag)
{
    connect(this, &CefViewWidget::frameError, this, &KxWebEngineView::askForRefresh);
}

KxWebEngineView::KxWebEngineView(QWidget *parent, bool flag)
    : CefViewWidget((trustProgramCas(), parent))
    , m_flag(flag)
{
    connect(this, &CefViewWidget::frameError, this, &KxWebEngineView::askForRefresh);
}

KxWebEngineView::~KxWebEngineView() = default;

void KxWebEngineView::loadUrl(const QString &url)
{
    m_url = url;
    m_refreshAsked = false;
    CefViewWidget::loadUrl(url.toStdString());
}

void KxWebEngineView::onSendMessage(const QString &message)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject envelope = document.object();
    const QString type = envelope.value(QStringLiteral("msgType")).toString();
    const QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    if (type == QLatin1String("enterLive"))
        emit sig_joinRoom(data);
    else if (type == QLatin1String("prepare4Live"))
        emit sig_prepare4Live(data);
}

void KxWebEngineView::askForRefresh()
{
    if (m_refreshAsked)
        return;
    m_refreshAsked = true;
    // Later, outside the load that failed: the owner's reload runs its own event loop.
    QTimer::singleShot(0, this, &KxWebEngineView::sigRefresh);
}
