// The courseware mediator's page turning: next and previous on image courseware, web courseware
// and the whiteboards, go to page, the arrow keys through the page bar, the page-shown record,
// the refresh, and the confirmation and tip of pages with interactive questions.
#include "pptmediator.h"
#include "pptroomstate.h"

#include "pptproxy.h"
#include "pptrules.h"

#include <ppt/pptwindow.h>

#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/ppttoolbar_six.h>

#include <common/classmode.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>

#include <QPointer>
#include <QScopeGuard>

namespace {

using pptroom::state;
using pptroom::onWhiteboard;
using pptroom::actionRecord;

// The pop-up's top-left corner that puts it into the bottom-right corner of the main window.
QPoint bottomRightOf(const QWidget *top, const QWidget *popup)
{
    // rect().bottomRight() is the last pixel inside the window, so a window of 1920x1080 at the
    // screen origin gives (1919, 1079), and a pop-up of 400x200 gets its corner at (1519, 879).
    const QPoint corner = top->mapToGlobal(top->rect().bottomRight());
    return QPoint(corner.x() - popup->width(), corner.y() - popup->height());
}

} // namespace

// turnPage calls this at either end of a web courseware and mayTurnWebPage on a refused turn; both
// then return without asking the window for another page.
void PPTMediator::releasePageBar()
{
    if (!m_pPageBar)
        return;
    m_pPageBar->setHoldMode(true);
    m_pPageBar->setBtnEnabled(true);
}

// The values are read at the moment of the call. turnPage therefore reports a courseware click
// before it sends the change, and the record names the page and step being left.
void PPTMediator::reportPageButton(const char *function, const char *action) const
{
    if (onWhiteboard()) {
        actionRecord(function, action, {QStringLiteral("board_type")}, {QStringLiteral("WHITE_BORAD")});
        return;
    }
    // Names and values pair up by position, so a new entry must go into both lists at the same
    // place.
    actionRecord(function, action,
                 {QStringLiteral("current_step"), QStringLiteral("current_page"), QStringLiteral("total_step"),
                  QStringLiteral("total_page"), QStringLiteral("current_pptid")},
                 {m_nCurrentStep, m_nCurrentPage, m_nPageStepCounts, m_nPptPageCounts, m_strCurrentPptID});
}

// -- next and previous ---------------------------------------------------------------------------------

void PPTMediator::slot_rightBtnClicked()
{
    turnPage(true);
}

void PPTMediator::slot_leftBtnClicked()
{
    turnPage(false);
}

// A turn takes one of three ways: web courseware leaves the turning to its window, a whiteboard
// switches to the neighbouring board, and image courseware moves by step or page.
void PPTMediator::turnPage(bool next)
{
    // A click or key that comes while a turn runs (the confirmation waits) is not taken.
    if (m_bTurning)
        return;
    m_bTurning = true;
    // The guard clears the flag on every return below; a path that left it set would make all
    // later clicks and keys be ignored.
    const auto done = qScopeGuard([this] { m_bTurning = false; });

    if (m_bIsInterActivePPt) {
        // constFind adds no entry for an unknown id, and a courseware without a record ends the
        // turn before mayTurnWebPage looks it up.
        const auto found = m_coursewareInfos.constFind(m_strCurrentPptID);
        if (m_strCurrentPptID.isEmpty() || found == m_coursewareInfos.constEnd())
            return;
        // With a page_count of 12, next on page 12 and previous on page 1 stop here. Without a
        // page bar there is nothing to release, and the request still goes on to the window.
        if (m_nCurrentPage == (next ? found->page_count : 1) && m_pPageBar) {
            releasePageBar();
            return;
        }
        if (!mayTurnWebPage())
            return;
        // Only the request is made here; m_nCurrentPage is left as it is.
        if (m_pPptWindow) {
            if (next)
                m_pPptWindow->reactive_nextPage();
            else
                m_pPptWindow->reactive_prevPage();
        }
        return;
    }

    m_bPageRequested = false;
    restorePageView();
    const char *function = next ? "PPTMediator::slot_rightBtnClicked" : "PPTMediator::slot_leftBtnClicked";
    const char *action = next ? "Right BtnClicked" : "left BtnClicked";
    if (onWhiteboard()) {
        slot_sendChageBoard(next ? pptrules::nextBoard(m_nWhiteBoardID) : pptrules::previousBoard(m_nWhiteBoardID));
        reportPageButton(function, action);
        return;
    }
    reportPageButton(function, action);
    // Going forward needs the step count of the current page and the page count. Going back,
    // previousTurn gets neither, so a turn across the page boundary can come out as StepOf, with
    // the step still to be asked for.
    const pptrules::PageTurn turn = next
                                        ? pptrules::nextTurn(m_nCurrentPage, m_nCurrentStep, m_nPageStepCounts,
                                                             m_nPptPageCounts)
                                        : pptrules::previousTurn(m_nCurrentPage, m_nCurrentStep);
    // A turn of any other kind sends nothing, though the click has already been recorded.
    if (turn.kind == pptrules::PageTurn::Page)
        slot_sendChangePptPage(m_strCurrentPptID, turn.page, turn.step, QString());
    else if (turn.kind == pptrules::PageTurn::StepOf && m_pPptProxy)
        // The answer asks for that page at its step: back from step 0 lands on the page's last step.
        m_pPptProxy->getPPTPageStep(m_strCurrentPptID, turn.page);
}

bool PPTMediator::mayTurnWebPage()
{
    // The [] of a Qt map inserts an empty entry for a missing key, so the caller must have made
    // sure that the current id is known.
    const coursewareInfo &courseware = m_coursewareInfos[m_strCurrentPptID];
    // The decision depends on four facts: whether the live has begun, whether the page has a
    // question, whether an exercise is running and whether this page is already published.
    const pptrules::WebTurn turn = pptrules::webTurn(
        state()->getLiveStatus() == GlobalEnum::LiveBegun, pptrules::pageHasQuestion(courseware, m_nCurrentPage),
        m_bExercising, pptrules::isPublished(m_publishedPages, m_strCurrentPptID, m_nCurrentPage));
    switch (turn) {
    case pptrules::WebTurn::Turn:
        return true;
    case pptrules::WebTurn::Blocked:
        showTurnBlockedTip();
        releasePageBar();
        return false;
    case pptrules::WebTurn::Confirm:
        if (confirmTurn())
            return true;
        releasePageBar();
        return false;
    }
    // Reached only with a value outside the three cases; the turn is then refused.
    return false;
}

// The dialog runs its own event loop, so members can change before the answer is there. m_bTurning
// stays set meanwhile, which keeps a second click from opening another dialog.
bool PPTMediator::confirmTurn()
{
    QWidget *top = state()->m_pTopWidget;
    // Remembered to recognise the same window afterwards. A room entered anew has a window too,
    // but another one. The separate null test on return matters because two null pointers would
    // compare equal.
    const QPointer<PPTWindow> window = m_pPptWindow;
    QPointer<KXConfirmDialog> dialog = new KXConfirmDialog(
        top, tr("Tips"), tr("There is an interactive question on this page, do you want to continue to turn the page"),
        KXConfirmDialog::OkCancelButton, true, KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true,
        nullptr);
    int result = PopupDialog::NoResult;
    if (top) {
        QPoint corner = bottomRightOf(top, dialog);
        result = dialog->execWithPos(corner);
    } else {
        result = dialog->exec();
    }
    // Closed by a button it deletes itself; an exec ended otherwise leaves it to us.
    if (dialog)
        dialog->deleteLater();
    // Notifications ran while it waited: a room left (or entered anew) meanwhile cancels the turn.
    return result == PopupDialog::Ok && m_pPptWindow && m_pPptWindow == window;
}

// A blocked turn is explained only while an exercise runs in an open class; in other cases it is
// refused without a word.
void PPTMediator::showTurnBlockedTip()
{
    if (!m_bExercising || state()->getClassType() != GlobalEnum::ClassTypeOpen)
        return;
    QWidget *top = state()->m_pTopWidget;
    // Its parent owns it; it goes when closed.
    auto *tip = new KXConfirmDialog(top, tr("Tips"), tr("You can't turn the page until the interactive question is finished"),
                                    KXConfirmDialog::OkButton, true, tr("got it"), KXConfirmDialog::tr("cancel"), true,
                                    nullptr);
    // Shown before it is moved, so that bottomRightOf works with the width and height the tip has
    // once it is on screen.
    tip->show(true);
    if (top)
        tip->move(bottomRightOf(top, tip));
}

// -- go to page, keys, the page shown -----------------------------------------------------------------

void PPTMediator::slot_fixedBtnClicked(int nPage)
{
    // Both branches use the clamped page. The record keeps the number asked for as "page" and the
    // one really used as "goPage".
    const int page = pptrules::clampPage(nPage, m_nPptPageCounts);
    if (m_bIsInterActivePPt) {
        if (m_pPptWindow)
            m_pPptWindow->reactive_gotoSlide(page);
    } else {
        // A page reached by its number starts at step 0, whatever step the current page is on.
        slot_sendChangePptPage(m_strCurrentPptID, page, 0, QString());
    }
    actionRecord("PPTMediator::slot_fixedBtnClicked", "fixed BtnClicked",
                 {QStringLiteral("current_pptid"), QStringLiteral("page"), QStringLiteral("goPage")},
                 {m_strCurrentPptID, nPage, page});
}

void PPTMediator::slot_sendKeyPressed(Qt::Key key)
{
    // The key is recorded even when there is no page bar to take it.
    actionRecord("PPTMediator::slot_sendKeyPressed", "sendKeyPressed", {QStringLiteral("key_name")},
                 {pptrules::keyName(key)});
    // The bar's readiness decides whether the key turns (its buttons lead back to the turns).
    if (m_pPageBar)
        m_pPageBar->keyPressed(key);
}

void PPTMediator::slot_pptPageChanged(int nPage)
{
    actionRecord("PPTMediator::slot_pptPageChanged", "pptPageChanged",
                 {QStringLiteral("page"), QStringLiteral("currentpptid")}, {nPage, m_strCurrentPptID});
    // Only the displayed number is updated here, no page is requested. The class type decides
    // which bar shows it; a missing page bar or one of another type fails the cast and is passed
    // over.
    if (corekit::isClassTypeOneOrThree()) {
        if (m_pGoIndexBar)
            m_pGoIndexBar->setPage(nPage, true);
    } else if (auto *six = qobject_cast<PPTToolBar_Six *>(m_pPageBar.data())) {
        six->setPage(nPage, true);
    }
}

// -- refresh ------------------------------------------------------------------------------------------

void PPTMediator::slot_pptRefreshView()
{
    if (onWhiteboard())
        return;
    m_bPageRequested = false;
    if (m_pPptWindow) {
        if (m_bIsInterActivePPt) {
            // The step goes back to 0 before the web page is loaded again. This branch returns
            // early, so a web refresh leaves no pptRefreshView record.
            takeStep(0);
            m_pPptWindow->setUrl(QString(), true);
            return;
        }
        // Image courseware keeps its place: the current page, step and inner index are handed over
        // again before the page's address is set.
        m_pPptWindow->gotoSlide(m_nCurrentPage, m_nCurrentStep, m_nInnerIndex, QString());
        m_pPptWindow->setUrl(coursewarePageUrl(m_strCurrentPptID), false);
        if (state()->getClassType() == GlobalEnum::ClassTypeOVS && !m_strCurrentPptID.isEmpty()) {
            const QSize size = recordSize(m_strCurrentPptID);
            m_pPptWindow->updatePptPositionByXY(m_strCurrentPptID, size.width(), size.height());
        }
        m_pPptWindow->setPPtAreaCanClick(isPptAreaClickSelected());
    }
    // Written for image courseware even when there is no window and nothing was refreshed.
    actionRecord("PPTMediator::slot_pptRefreshView", "pptRefreshView",
                 {QStringLiteral("page"), QStringLiteral("currentpptid")}, {m_nCurrentPage, m_strCurrentPptID});
}
