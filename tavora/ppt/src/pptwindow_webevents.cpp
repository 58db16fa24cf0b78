// The courseware window's reactions to what the courseware page reports through the web view.
#include <ppt/pptwindow.h>

#include <player/kxwebengineview.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <QDebug>

namespace {

// Callers give both lists in the same order, a key for the value at the same index. The first
// value names the web view's signal, not the slot that handles it.
void report(const QStringList &keys, const QList<QVariant> &values)
{
    CoreKit::Instance()->logReport(keys, values, QStringLiteral("JSCPP"));
}

} // namespace

// Needs m_pWebView to exist already. It should run once for a view: a repeated connect makes a
// slot run twice per signal.
void PPTWindow::connectWebView()
{
    connect(m_pWebView, &KxWebEngineView::sig_pptSlideFinish, this, &PPTWindow::onSlideFinish);
    connect(m_pWebView, &KxWebEngineView::sig_pptAreaClicked, this, &PPTWindow::onAreaClicked);
    connect(m_pWebView, &KxWebEngineView::sig_mousePressEvent, this, &PPTWindow::onWebMousePress);
    connect(m_pWebView, &KxWebEngineView::sig_reactiveInitFinished, this, &PPTWindow::onReactiveInitFinished);
    connect(m_pWebView, &KxWebEngineView::sig_reactiveStepLoadBegin, this, &PPTWindow::onReactiveStepLoadBegin);
    connect(m_pWebView, &KxWebEngineView::sig_reactiveStepLoadEnd, this, &PPTWindow::onReactiveStepLoadEnd);
    connect(m_pWebView, &KxWebEngineView::sig_reactivePageListReq, this, &PPTWindow::onReactivePageListReq);
    connect(m_pWebView, &KxWebEngineView::sig_reactivePageAllLoad, this, &PPTWindow::onReactivePageAllLoad);
    // An answer's submission needs nothing of the window.
}

// nStep is the page's number of steps, not a position in it. The report comes before the checks,
// so a page that finishes while the board shows something else is still logged, and it carries the
// window's page as it was before any change below.
void PPTWindow::onSlideFinish(int nPage, int nStep)
{
    report({QStringLiteral("function"), QStringLiteral("msgType"), QStringLiteral("page"), QStringLiteral("totalSteps"),
            QStringLiteral("current_page")},
           {QStringLiteral("KxWebEngineView::sig_pptSlideFinish"), QStringLiteral("sig_pptSlideFinish"), nPage, nStep,
            m_nCurrentPage});
    DataSingleton *state = DataSingleton::Instance();
    if (state->getBoardStatus() != DataSingleton::BoardCourseware)
        return;
    // onWebMousePress clears this flag, so a press inside the page is what lets the page's own
    // turns through to the lines below. While the flag is set the window's position wins: at page
    // 3, a report of page 4 leads to gotoSlide(3, ...) and m_nCurrentPage stays 3.
    if (state->getPPtPageStepChangeByBtnClicked()) {
        // The page buttons chose the page: a page that turned on its own is sent back.
        if (nPage != m_nCurrentPage)
            gotoSlide(m_nCurrentPage, m_nCurrentStep, 0, QString());
        emit sig_updateCurrentStepCounts(nStep);
        return;
    }
    // The position is stored before the signal goes out, so a directly connected slot that asks
    // the window finds the new page. A turned page starts at step 0.
    m_nCurrentPage = nPage;
    m_nCurrentStep = 0;
    emit sig_gotoNextPageByPPtAreaClick(nPage, 0, nStep);
}

// Here "current_page" and "current_step" are logged as the page reported them, while onSlideFinish
// logs the window's own page under "current_page". The stored position stays untouched.
void PPTWindow::onAreaClicked(int nPage, int nStep, const QString &domSelector)
{
    report({QStringLiteral("function"), QStringLiteral("current_page"), QStringLiteral("current_step"),
            QStringLiteral("domselector")},
           {QStringLiteral("KxWebEngineView::sig_pptAreaClicked"), nPage, nStep, domSelector});
    emit sig_pptAreaClicked(nPage, nStep, domSelector);
}

void PPTWindow::onWebMousePress()
{
    report({QStringLiteral("function")}, {QStringLiteral("KxWebEngineView::sig_mousePressEvent")});
    // The next page step is one the user made inside the page.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
}

// Takes over the page but not a step; m_nCurrentStep waits for the step reports. The signal wants
// the page first and the count second, the reverse of this slot's parameters.
void PPTWindow::onReactiveInitFinished(int iStepsCount, int iPageNum)
{
    m_nCurrentPage = iPageNum;
    emit sig_InterPptCurrentPageChange(iPageNum, iStepsCount);
    report({QStringLiteral("function"), QStringLiteral("step_count"), QStringLiteral("page_num")},
           {QStringLiteral("KxWebEngineView::sig_reactiveInitFinished"), iStepsCount, iPageNum});
}

// Stores the step without announcing it; the signal follows in onReactiveStepLoadEnd. The two
// unnamed flags have to stay in the signature, since the page number comes after them.
void PPTWindow::onReactiveStepLoadBegin(int iCurrentStep, bool, bool, int pageNum)
{
    report({QStringLiteral("function"), QStringLiteral("iCurrentStep"), QStringLiteral("page_num")},
           {QStringLiteral("KxWebEngineView::sig_reactiveStepLoadBegin"), iCurrentStep, pageNum});
    m_nCurrentStep = iCurrentStep;
}

// The step is stored again before the signal, so it holds even if no begin was reported. pageNum
// is only logged and does not move m_nCurrentPage.
void PPTWindow::onReactiveStepLoadEnd(int iCurrentStep, int pageNum)
{
    m_nCurrentStep = iCurrentStep;
    emit sig_InterPptCurrentStepChange(iCurrentStep);
    report({QStringLiteral("function"), QStringLiteral("iCurrentStep"), QStringLiteral("page_num")},
           {QStringLiteral("KxWebEngineView::sig_reactiveStepLoadEnd"), iCurrentStep, pageNum});
}

void PPTWindow::onReactivePageListReq()
{
    report({QStringLiteral("function")}, {QStringLiteral("KxWebEngineView::sig_reactivePageListReq")});
    reactive_pageListRes();
}

void PPTWindow::onReactivePageAllLoad()
{
    qDebug() << "AAAAAAAA----sig_reactivePageAllLoad";
}
