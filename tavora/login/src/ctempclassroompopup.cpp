// The temporary-classroom pop-up.
#include "ctempclassroompopup.h"

#include "landingpages.h"

#include <player/kxwebengineview.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/kxutil.h>
#include <corekit/totalcommon.h>

#include <QPainter>
#include <QPixmap>

namespace {

// The name as given lacks the slash after the colon; the usual form is taken when it does not load.
QString closeImage()
{
    const QString asNamed = QStringLiteral(":res/cloud_disk_close.png");
    return QPixmap(asNamed).isNull() ? QStringLiteral(":/res/cloud_disk_close.png") : asNamed;
}

} // namespace

CTempClassRoomPopup::CTempClassRoomPopup(QWidget *parent)
    : BaseMoveDialog(parent, true)
{
    setFixedSize(850, 550);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    // close() leads to deletion through the event loop, so the pop-up has to be created with new
    // and callers must not keep its pointer after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // Takes its size from width() and height(), so it has to follow setFixedSize.
    m_pBackground = kxutil::NinePatch(QStringLiteral(":/res/tablebg.png"), 100, 100, width(), height());

    m_pCloseBtn = new ClickableLabel(this);
    m_pCloseBtn->setIcons(closeImage(), QString(), QString(), QString(), QString(), QString(), QString());
    m_pCloseBtn->move(width() - 40, 20);
    connect(m_pCloseBtn, &ClickableLabel::click, this, &CTempClassRoomPopup::onCloseClicked);
    newWebEngineView();
}

CTempClassRoomPopup::~CTempClassRoomPopup()
{
    landingpages::dropWebView(m_pWebView);
    delete m_pBackground;
}

// Replaces the current view by a fresh one at the same place. The new view has no page yet: m_url
// is only reported here, and updateEngineView has to be called to load an address. In the
// constructor's call m_url is still empty.
void CTempClassRoomPopup::newWebEngineView()
{
    landingpages::dropWebView(m_pWebView);
    m_pWebView = new KxWebEngineView(this, true);
    // A refresh asked for by the page loads the last stored address again.
    connect(m_pWebView, &KxWebEngineView::sigRefresh, this, [this] { updateEngineView(m_url); });
    connect(m_pWebView, &KxWebEngineView::sig_joinRoom, this, &CTempClassRoomPopup::onJoinRoom);
    m_pWebView->setGeometry(12, 60, 825, 475);
    landingpages::reportUrl(QStringLiteral("CTempClassRoomPopup::newWebEngineView"), m_url);
}

// The address is taken by value because the refresh handler passes m_url itself. Loading may lead
// back into this method and change m_url; the local copy keeps the report below tied to the
// address of this call.
void CTempClassRoomPopup::updateEngineView(QString url)
{
    m_url = url;
    if (m_pWebView)
        m_pWebView->loadUrl(url);
    landingpages::reportUrl(QStringLiteral("CTempClassRoomPopup::updateEngineView"), url);
}

void CTempClassRoomPopup::onJoinRoom(const QJsonObject &joinData)
{
    // The pop-up closes with its first join; a second click before it is gone joins nothing.
    if (m_joined)
        return;
    // Set before the signal, so that a receiver which runs an event loop cannot let a second join
    // through.
    m_joined = true;
    emit joinRoom(joinData);
    close();
}

void CTempClassRoomPopup::onCloseClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CTempClassRoomPopup::onCloseClicked"),
                                           QStringLiteral("CTempClassRoomPopup::m_pCloseBtn BtnClicked ")});
    close();
}

void CTempClassRoomPopup::viewLoadFinished() {}

void CTempClassRoomPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The window is translucent, so whatever the background picture leaves out stays see-through.
    if (m_pBackground)
        painter.drawPixmap(rect(), *m_pBackground);
    painter.setPen(QColor(0, 175, 245));
    // The line parts the title from the web view, which starts at y 60.
    painter.drawLine(0, 55, width(), 55);
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(25);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The 300 pixel box starts at (850 - 300) / 2 = 275, which centres the title in the window.
    painter.drawText(QRect(275, 10, 300, 40), Qt::AlignCenter, tr("temporary_classroom"));
}
