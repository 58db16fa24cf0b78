// The web dialog: one plug-in browser view filling a movable frameless dialog.
#include <corekit/nativeandjsondlg.h>

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <webhost/pluginwebengineview.h>

#include <QEvent>

NativeAndJsonDlg::NativeAndJsonDlg(QSize size, int dlgType, QWidget *parent)
    : BaseMoveDialog(parent, true)
    , m_dlgType(dlgType)
{
    setFixedSize(size);
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
    raise();

    m_pWebView = new PluginWebEngineView(this, false, false);
    m_pWebView->setAttribute(Qt::WA_StyledBackground);
    m_pWebView->setStyleSheet(QStringLiteral("background-color:#FFFFFF;"));
    m_pWebView->setFixedSize(size);
    m_pWebView->move(0, 0);

    connect(m_pWebView, &PluginWebEngineView::sigRecieveJsMsg, this, &NativeAndJsonDlg::sigRecJsJson);
    // The page sees the input first; the dialog then drags as if the press had been its own.
    connect(m_pWebView, &PluginWebEngineView::MouseMoveDef, this, &NativeAndJsonDlg::mouseMoveEvent);
    connect(m_pWebView, &PluginWebEngineView::MousePressDef, this, &NativeAndJsonDlg::mousePressEvent);
    connect(m_pWebView, &PluginWebEngineView::MouseReleaseDef, this, &NativeAndJsonDlg::mouseReleaseEvent);
    connect(m_pWebView, &CefViewWidget::frameError, this, &NativeAndJsonDlg::onFrameError);
}

NativeAndJsonDlg::~NativeAndJsonDlg() = default;

void NativeAndJsonDlg::loadUrl(QString url)
{
    if (m_pWebView)
        m_pWebView->loadUrl(url.toStdString());
}

void NativeAndJsonDlg::sendJsonToJs(QString json)
{
    if (m_pWebView)
        m_pWebView->sendMsg2Js(json);
}

void NativeAndJsonDlg::reFresh()
{
    if (m_pWebView)
        m_pWebView->reFresh();
}

void NativeAndJsonDlg::resetFixedSize(QSize size)
{
    setFixedSize(size);
    if (m_pWebView)
        m_pWebView->setFixedSize(size);
}

int NativeAndJsonDlg::getDlgType() const
{
    return m_dlgType;
}

QString NativeAndJsonDlg::pageUrl() const
{
    const CefRefPtr<CefFrame> frame = m_pWebView ? m_pWebView->getFrame() : nullptr;
    return frame ? QString::fromStdString(frame->GetURL().ToString()) : QString();
}

bool NativeAndJsonDlg::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        emit sigHideOrShowEvent(false);
    else if (event->type() == QEvent::Hide)
        emit sigHideOrShowEvent(true);
    return QWidget::event(event);
}

void NativeAndJsonDlg::onFrameError(const QString &error)
{
    // The text names the page's address, whose query may carry the user's token or ticket:
    // the report writer masks it, as it masks every record.
    CoreKit::Instance()->logReport({ReportKey::Function, QStringLiteral("strError")},
                                   {QStringLiteral("PluginWebEngineView::frameError signal"), error},
                                   ReportCategory::JsCpp);
}
