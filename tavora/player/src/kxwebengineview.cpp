// The program's browser view: page messages to signals, the media page's calls, the reload menu,
// and a reload asked for when a page fails.
#include <player/kxwebengineview.h>

#include "playerrules.h"

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/httpsrequest.h>
#include <corekit/secretredactor.h>

#include <mirrow/mirrow.h>

#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <climits>
#include <utility>

namespace {

// Step changes that arrive within this time of the first one are merged into a single
// sig_pptAreaClicked.
constexpr int StepChangeWindowMs = 100;
constexpr int TeacherUserType = 3;

// The view trusts what the program trusts: the "ca" folder joins the CA list before a page loads.
void trustProgramCas()
{
    HTTPSRequest::loadCaCertificates();
}

bool isTeacherClient()
{
    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    // Without room info the client does not count as a teacher.
    return room && room->user_type == TeacherUserType;
}

// The message's object, or false when the text is no JSON (such messages leave no trace). A
// document that is no object reads as an empty one.
bool parseMessage(const QString &message, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    *object = document.object();
    return true;
}

int intOf(const QJsonObject &data, const char *key)
{
    // A missing key, a value that is no number and a number with a fraction all read as 0.
    return data.value(QLatin1String(key)).toInt();
}

void reportFlag(const char *function, QStringList keys = {}, QList<QVariant> values = {})
{
    // Names and values are matched by position, so both lists get their extra entry at the front.
    // They are taken by value, which leaves the caller's lists as they were.
    keys.prepend(QStringLiteral("function"));
    values.prepend(QLatin1String(function));
    CoreKit::Instance()->logReport(keys, values, QStringLiteral("FLAG"));
}

// Seconds of the page to whole milliseconds, truncated toward zero (held to the int range).
int millisecondsOf(const QJsonValue &seconds)
{
    // The bound comes before the cast because converting a double outside the int range is
    // undefined. 12.3456 seconds give 12345; a missing value gives 0.
    return int(qBound(double(INT_MIN), seconds.toDouble() * 1000, double(INT_MAX)));
}

} // namespace

// The comma expression loads the CA certificates before the base class is constructed with the
// address, since that construction may already start the load. A call in the constructor's body
// would come too late for this.
KxWebEngineView::KxWebEngineView(const QString &url, QWidget *parent, bool showMenu)
    : CefViewWidget((trustProgramCas(), url), parent)
    , m_bShowMenu(showMenu)
    , m_url(url)
{
    connectSignals();
}

// The certificates are loaded ahead of the base class here too, though no address is given; m_url
// gets its value in loadUrl.
KxWebEngineView::KxWebEngineView(QWidget *parent, bool showMenu)
    : CefViewWidget((trustProgramCas(), parent))
    , m_bShowMenu(showMenu)
{
    connectSignals();
}

void KxWebEngineView::connectSignals()
{
    // Single shot, so one start gives one merged window, and the next step change after it opens a
    // new one.
    m_pptStepChangeTimer.setSingleShot(true);
    connect(&m_pptStepChangeTimer, &QTimer::timeout, this, &KxWebEngineView::endStepChangeWindow);
    connect(this, &CefViewWidget::frameError, this, &KxWebEngineView::onFrameError);
}

KxWebEngineView::~KxWebEngineView()
{
    m_pptStepChangeTimer.stop();
}

void KxWebEngineView::loadUrl(const QString &url)
{
    m_url = url;
    // A new load may again ask for one refresh if it fails.
    m_refreshAsked = false;
    // The hold must be settled before the base class starts loading, or calls meant for the new
    // page could run in the old one.
    startPage();
    CefViewWidget::loadUrl(url.toUtf8().toStdString());
}

void KxWebEngineView::setHtml(const QString &html, const QString &baseUrl)
{
    m_refreshAsked = false;
    startPage();
    CefViewWidget::setHtml(html, baseUrl);
}

void KxWebEngineView::awaitMediaPage()
{
    // This marks only the next page, so it must be called before the loadUrl or setHtml that
    // brings the media page; startPage uses the mark up.
    m_bAwaitMediaPage = true;
}

void KxWebEngineView::startPage()
{
    // Calls still waiting were meant for the page being replaced and are dropped with it. The new
    // page holds its calls only if awaitMediaPage was called for it; on other pages they run at
    // once.
    m_heldPageCalls.clear();
    m_bHoldPageCalls = m_bAwaitMediaPage;
    m_bAwaitMediaPage = false;
}

// Runs a script in the page or, while a media page has not yet reported playerReady, queues it.
// onMediaNotification runs the queue in the order of the calls, so a source change followed by a
// seek stays in that order.
void KxWebEngineView::runPageCall(const QString &script)
{
    if (m_bHoldPageCalls)
        m_heldPageCalls.append(script);
    else
        ExecuteJavaScript(script);
}

void KxWebEngineView::setMediaSrcFunc(const QString &src, int type, bool autoplay, int gain)
{
    // The record is made at the time of the call, even when the script then has to wait for the
    // page.
    reportFlag("KxWebEngineView::setMediaSrcFunc", {QStringLiteral("videosrc"), QStringLiteral("type"),
                                                    QStringLiteral("bAutoplay")},
               {src, type, autoplay});
    runPageCall(playerrules::changeSourceScript(src, type, autoplay, gain));
}

void KxWebEngineView::playFunc()
{
    reportFlag("KxWebEngineView::playFunc");
    runPageCall(QStringLiteral("playVideo();"));
}

void KxWebEngineView::pauseFunc()
{
    reportFlag("KxWebEngineView::pauseFunc");
    runPageCall(QStringLiteral("pauseVideo();"));
}

void KxWebEngineView::setPlayProgress(double seconds)
{
    // The page takes its position in seconds, while curPlayTimeChanged and m_nDuration carry
    // milliseconds; callers must convert between them.
    reportFlag("KxWebEngineView::setPlayProgress", {QStringLiteral("progress")}, {seconds});
    runPageCall(playerrules::gotoPositionScript(seconds));
}

// Turns a page message into a signal where one exists and then into one "JSCPP" record. Each
// branch adds its fields to keys and values in step, as the two lists are matched by position. A
// type without a branch is still recorded, with its name alone.
void KxWebEngineView::onSendMessage(const QString &message)
{
    QJsonObject envelope;
    if (!parseMessage(message, &envelope))
        return;
    const QString type = envelope.value(QStringLiteral("msgType")).toString();
    const QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    QStringList keys{QStringLiteral("function"), QStringLiteral("msgType")};
    QList<QVariant> values{QStringLiteral("KxWebEngineView::onSendMessage"), type};
    auto add = [&](const char *key, const QVariant &value) {
        keys << QLatin1String(key);
        values << value;
    };

    if (type == QLatin1String("pptSlideChange") || type == QLatin1String("pptSlideChangeFinished")) {
        const int num = intOf(data, "num");
        const int steps = intOf(data, "steps");
        // Only the finished change is signalled; pptSlideChange is just recorded, with the same
        // fields.
        if (type == QLatin1String("pptSlideChangeFinished"))
            emit sig_pptSlideFinish(num, steps);
        add("page_num", num);
        add("pageStep", steps);
    } else if (type == QLatin1String("pptInitalFinish")) {
        add("width", intOf(data, "width"));
        add("height", intOf(data, "height"));
        add("totalpage", intOf(data, "totalNum"));
    } else if (type == QLatin1String("pptStepChange")) {
        // A step change that is not collected leaves neither a signal nor a record.
        if (!collectStepChange(data))
            return;
        add("curPPt_pageNum", intOf(data, "num"));
        add("curPPt_pageStep", intOf(data, "step"));
        add("domSelector", data.value(QStringLiteral("domSelector")).toString());
    } else if (type == QLatin1String("pptJsError")) {
        add("errormsg", data.value(QStringLiteral("msg")).toString());
    } else if (type == QLatin1String("enterLive")) {
        emit sig_joinRoom(data);
    } else if (type == QLatin1String("prepare4Live")) {
        emit sig_prepare4Live(data);
    }
    CoreKit::Instance()->logReport(keys, values, QStringLiteral("JSCPP"));
}

// Merges a burst of step changes into one click, which endStepChangeWindow reports when the timer
// runs out. Page 3 step 1 followed 40 ms later by page 3 step 2 gives one signal with 3 and 2.
// Returns false when the message is not to be counted.
bool KxWebEngineView::collectStepChange(const QJsonObject &data)
{
    // Only a teacher's client collects, and only while the step change is not marked as coming
    // from a button click.
    if (!isTeacherClient() || DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked())
        return false;
    // The first message of a burst clears the last burst's values and starts the timer. Later ones
    // do not restart it, so a steady stream of messages cannot put the signal off.
    if (!m_pptStepChangeTimer.isActive()) {
        m_nStepChangePage = 0;
        m_nStepChangeStep = 0;
        m_strStepChangeDomSelector.clear();
        m_pptStepChangeTimer.start(StepChangeWindowMs);
    }
    // Page and step are each kept at their highest value separately: page 3 step 5 and then page 4
    // step 1 give page 4 step 5.
    m_nStepChangePage = qMax(m_nStepChangePage, intOf(data, "num"));
    m_nStepChangeStep = qMax(m_nStepChangeStep, intOf(data, "step"));
    const QString selector = data.value(QStringLiteral("domSelector")).toString();
    // The last selector that is not empty wins; a message without one does not erase it.
    if (!selector.isEmpty())
        m_strStepChangeDomSelector = selector;
    return true;
}

void KxWebEngineView::endStepChangeWindow()
{
    m_pptStepChangeTimer.stop();
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("pageNum"), QStringLiteral("stepNum"),
                                    QStringLiteral("domSelector")},
                                   {QStringLiteral("PPTChannel::m_pptStepChangeTimer-timeout"), m_nStepChangePage,
                                    m_nStepChangeStep, m_strStepChangeDomSelector},
                                   QStringLiteral("JSCPP"));
    // The role is asked again because the room info can change between the first message and the
    // end of the window.
    if (isTeacherClient())
        emit sig_pptAreaClicked(m_nStepChangePage, m_nStepChangeStep, m_strStepChangeDomSelector);
}

// Handles the "reactive_" messages, whose envelope names its type "msg_type" and not "msgType".
// Each known type becomes one signal; others are ignored, and nothing is recorded here. Missing
// fields reach the signals as 0 or false.
void KxWebEngineView::onSendMsg2Native(const QString &message)
{
    QJsonObject envelope;
    if (!parseMessage(message, &envelope))
        return;
    const QString type = envelope.value(QStringLiteral("msg_type")).toString();
    const QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    if (type == QLatin1String("reactive_init_finished")) {
        emit sig_reactiveInitFinished(intOf(data, "steps_count"), intOf(data, "page_num"));
    } else if (type == QLatin1String("reactive_step_load_begin")) {
        emit sig_reactiveStepLoadBegin(intOf(data, "current_step"), data.value(QStringLiteral("is_question")).toBool(),
                                       data.value(QStringLiteral("is_last_step")).toBool(), intOf(data, "page_num"));
    } else if (type == QLatin1String("reactive_step_load_end")) {
        emit sig_reactiveStepLoadEnd(intOf(data, "current_step"), intOf(data, "page_num"));
    } else if (type == QLatin1String("reactive_submit_answer")) {
        emit sig_reactiveSubmitAnswer();
    } else if (type == QLatin1String("reactive_page_list_req")) {
        emit sig_reactivePageListReq();
    } else if (type == QLatin1String("reactive_page_all_load")) {
        emit sig_reactivePageAllLoad();
    }
}

void KxWebEngineView::onJsNotify(int nNotifyType, QString strNotifyMsg)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("JSNotifyType"), QStringLiteral("JSNotifyMsg")},
                                   {QStringLiteral("KxWebEngineView::onJsNotify"), nNotifyType, strNotifyMsg},
                                   QStringLiteral("JSCPP"));
    // Type 0 carries a media message as JSON and type 1 a play error; any other type ends with the
    // record above.
    if (nNotifyType == 0)
        onMediaNotification(strNotifyMsg);
    else if (nNotifyType == 1)
        emit playError(); // the text is not read
}

// Reads what the media page reports about its player: time, size and length, end, and readiness.
// Text that is no JSON object is dropped, and an unknown type has no effect.
void KxWebEngineView::onMediaNotification(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QString type = document.object().value(QStringLiteral("msgType")).toString();
    const QJsonObject data = document.object().value(QStringLiteral("data")).toObject();
    if (type == QLatin1String("playerTimeUpdate")) {
        emit curPlayTimeChanged(millisecondsOf(data.value(QStringLiteral("currentTime"))));
    } else if (type == QLatin1String("playerMetaLoaded")) {
        // Duration and size are stored before the signal, so a slot of mediaLoadSuccess already
        // finds the new values.
        m_nDuration = millisecondsOf(data.value(QStringLiteral("duration")));
        m_nVideoWidth = intOf(data, "videoWidth");
        m_nVideoHeight = intOf(data, "videoHeight");
        emit mediaLoadSuccess();
    } else if (type == QLatin1String("playerEnded")) {
        emit mediaPlayFinished();
    } else if (type == QLatin1String("playerReady")) {
        // The hold ends before the queue is run, so calls made from now on go straight to the
        // page.
        m_bHoldPageCalls = false;
        // The queue is emptied as it is taken, which keeps the loop on its own list and lets a
        // second playerReady find nothing to repeat.
        const QStringList held = std::exchange(m_heldPageCalls, QStringList());
        for (const QString &script : held)
            ExecuteJavaScript(script);
    }
}

void KxWebEngineView::mousePressEvent(QMouseEvent *event)
{
    CefViewWidget::mousePressEvent(event); // the press reaches the page first
    emit sig_mousePressEvent();
}

void KxWebEngineView::onRetryLoad()
{
    // The owner knows what to load: the address it gave, with what it adds to it.
    emit sigRefresh();
}

void KxWebEngineView::contextMenuEvent(QContextMenuEvent *event)
{
    // The event stops here without going to the base class, so a view built with showMenu false
    // shows no menu at all.
    if (!m_bShowMenu)
        return;
    // Watched: the view, and the menu with it, may be destroyed while the menu runs.
    const QPointer<KxWebEngineView> self(this);
    // The menu is a child of the view and dies with it; the pointer is then null, and the delete
    // after exec does nothing.
    const QPointer<QMenu> menu = new QMenu(this);
    menu->setStyleSheet(QStringLiteral("QMenu{background-color: white;border: 1px solid #00CDF0;}"
                                       "QMenu::item{background-color: transparent;padding:0px 32px;margin:0px;}"
                                       "QMenu::item:selected{background-color: #C1E5F7;}"));
    bool reloadChosen = false;
    // The choice is only noted here. Capturing the local flag by reference works because exec does
    // not return until the menu is closed.
    connect(menu->addAction(tr("reload")), &QAction::triggered, menu, [&reloadChosen] { reloadChosen = true; });
    menu->exec(event->globalPos());
    delete menu.data();
    // Emitted once the menu is gone: the owner's reload may replace this view.
    if (self && reloadChosen)
        emit sigRefresh();
}

void KxWebEngineView::onFrameError(const QString &error)
{
    // The error text passes through the redactor before it is written to the record.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("strError")},
                                   {QStringLiteral("CefViewWidget::frameError signal"), SecretRedactor::redact(error)},
                                   QStringLiteral("JSCPP"));
    askForRefresh();
}

void KxWebEngineView::askForRefresh()
{
    // One page can report several frame errors; only the first asks for a refresh until loadUrl or
    // setHtml starts a new load. The menu's reload and onRetryLoad do not go through this check.
    if (m_refreshAsked)
        return;
    m_refreshAsked = true;
    // Later, outside the load that failed: the owner's reload runs its own event loop.
    QTimer::singleShot(0, this, &KxWebEngineView::sigRefresh);
}
