// The six-seat tile's buttons: their clicks (signals and "ACTION" records), the camera click gate
// shared by all six-seat tiles, and the tooltips by state.
#include "ovsixvideoview.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QTimer>
#include <QToolTip>

namespace {

// Milliseconds from a camera click to the timer shot that opens the gate.
constexpr int VideoGateMs = 1000;

// Open at start. A camera click on any tile closes it; every click, let through or not, opens it
// again 1000 ms later, so two clicks that close together make one request.
bool &videoGateOpen()
{
    // One flag for the whole program, made on first use. It is handed out by reference, so callers
    // assign to the call itself.
    static bool open = true;
    return open;
}

// Both texts go through fromLatin1, so keep them to Latin-1 characters.
void logClick(const char *function, const char *button)
{
    CoreKit::Instance()->logReport_ACTION({QString::fromLatin1(function), QString::fromLatin1(button)});
}

} // namespace

// Needs the microphone and camera buttons to exist already, since they are connected without a
// check; the other three are null on the kind of tile that lacks them. The tooltip lambdas read
// the state when the tip is asked for, so the text follows the latest selection or grant.
void OVSixVideoView::connectButtons()
{
    if (m_pGift) {
        connect(m_pGift, &ClickableLabel::click, this, &OVSixVideoView::slot_giftClicked);
        connect(m_pGift, &ClickableLabel::showtooltip, this, [this] { showTip(m_pGift, tr("Reward student")); });
    }
    if (m_pEmpower) {
        connect(m_pEmpower, &ClickableLabel::click, this, &OVSixVideoView::slot_empowerClicked);
        connect(m_pEmpower, &ClickableLabel::showtooltip, this, [this] {
            showTip(m_pEmpower, isAuthorised() ? tr("Deauthorization") : tr("Authorization this student"));
        });
    }
    if (m_pForbidAll) {
        connect(m_pForbidAll, &ClickableLabel::click, this, &OVSixVideoView::slot_forbidAllClicked);
        connect(m_pForbidAll, &ClickableLabel::showtooltip, this, [this] {
            showTip(m_pForbidAll, m_pForbidAll->getSelect() ? tr("Unmute all students") : tr("Mute all students"));
        });
    }
    connect(m_pMicrophone, &ClickableLabel::click, this, &OVSixVideoView::slot_microphoneClicked);
    connect(m_pMicrophone, &ClickableLabel::showtooltip, this, [this] {
        const bool selected = m_pMicrophone->getSelect();
        if (m_studentTile)
            showTip(m_pMicrophone, selected ? tr("Unmute this student") : tr("Mute this student"));
        else
            showTip(m_pMicrophone, selected ? tr("Unmute myself") : tr("Mute myself"));
    });
    connect(m_pVideo, &ClickableLabel::click, this, &OVSixVideoView::slot_videoClicked);
    connect(m_pVideo, &ClickableLabel::showtooltip, this, [this] {
        const bool selected = m_pVideo->getSelect();
        if (m_studentTile)
            showTip(m_pVideo, selected ? tr("Enable student's camera") : tr("Disable student's camera"));
        else
            showTip(m_pVideo, selected ? tr("Enable my camera") : tr("Disable my camera"));
    });
}

void OVSixVideoView::showTip(ClickableLabel *button, const QString &text)
{
    // showText takes screen coordinates, hence the mapping: a button whose corner is at (300, 500)
    // on the screen gets its tip at (310, 510).
    QToolTip::showText(button->mapToGlobal(QPoint(10, 10)), text, button);
}

// The nickname goes first here, while the other signals that name a user start with the id. Both
// are QStrings, so a swap would still compile.
void OVSixVideoView::slot_giftClicked()
{
    logClick("OVSixVideoView::slot_giftClicked", "OVSixVideoView::m_pGift BtnClicked ");
    emit award(nickname(), userId());
}

// Asks for the opposite of the present grant and leaves the icon alone; it changes when the owner
// calls the setters. The avatar address is sent empty.
void OVSixVideoView::slot_empowerClicked()
{
    logClick("OVSixVideoView::slot_empowerClicked", "OVSixVideoView::m_pEmpower BtnClicked ");
    emit empower(userId(), nickname(), QString(), !isAuthorised());
}

// Flips the selection first, then reports it: an unselected button becomes selected and emits
// true, which means mute all.
void OVSixVideoView::slot_forbidAllClicked()
{
    logClick("OVSixVideoView::slot_forbidAllClicked", "OVSixVideoView::m_pForbidAllMicroPhone BtnClicked ");
    const bool selected = !m_pForbidAll->getSelect();
    m_pForbidAll->setSelect(selected);
    emit forbidAll(selected);
}

// Selects at once without waiting for an answer, so the owner must call setMicMuted if the request
// comes to nothing.
void OVSixVideoView::slot_microphoneClicked()
{
    // The same logged text as the mute-all button's, as the records have always read.
    logClick("OVSixVideoView::slot_microphoneClicked", "OVSixVideoView::m_pForbidAllMicroPhone BtnClicked ");
    const bool selected = !m_pMicrophone->getSelect();
    m_pMicrophone->setSelect(selected);
    emit forbid(userId(), nickname(), uid(), selected);
}

// The click is logged before the gate is looked at, so the records also hold clicks that sent no
// request.
void OVSixVideoView::slot_videoClicked()
{
    logClick("OVSixVideoView::slot_videoClicked", "OVSixVideoView::m_pLblVideoMute BtnClicked ");
    if (videoGateOpen()) {
        // Closed before the signal goes out, so a click handled while the slots run is already
        // held back.
        videoGateOpen() = false;
        const bool muted = !m_pVideo->getSelect();
        setVideoMuted(muted);
        emit videoMute(userId(), nickname(), uid(), muted);
    }
    // The shot has no receiver and the lambda captures nothing, so the gate opens even if this
    // tile is deleted meanwhile. After a click at 0 ms, one at 400 ms is dropped, and the first
    // shot opens the gate at 1000 ms.
    QTimer::singleShot(VideoGateMs, [] { videoGateOpen() = true; });
}
