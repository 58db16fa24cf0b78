// What the courseware mediator's page tests share: the lesson set on the classroom service and
// loaded by entering (a second catalogue asked for through the proxy), the mediator's page state
// read back, and the requests, records and scripts the page changes leave.
#pragma once

#include "mediatorfixture.h"
#include "pptmediator.h"

#include <testsupport/qtprinters.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimer>

class CBasePPTToolBar;
class ClickableLabel;

// The mediator's members that the tests read, and the few that other concerns fill (the
// interactive courseware, its published pages and the running question) set as they would.
struct PPTMediatorTestAccess
{
    PPTMediator *m;
    QString currentPptId() const { return m->m_strCurrentPptID; }
    QString baseUrl() const { return m->m_strPptBaseUrl; }
    int page() const { return m->m_nCurrentPage; }
    int step() const { return m->m_nCurrentStep; }
    int innerIndex() const { return m->m_nInnerIndex; }
    int pageCount() const { return m->m_nPptPageCounts; }
    int pageStepCounts() const { return m->m_nPageStepCounts; }
    int whiteBoardId() const { return m->m_nWhiteBoardID; }
    int boardIdShown() const { return m->m_nBoardIDShown; }
    bool interactive() const { return m->m_bIsInterActivePPt; }
    bool pageRequested() const { return m->m_bPageRequested; }
    QFont textFont() const { return m->m_textFont; }
    QString curCoursewareId() const { return m->m_strCurCoursewareId; }
    const QMap<QString, ppt> &pptInfos() const { return m->m_pptInfos; }
    const QMap<QString, ppt> &cloudPptInfos() const { return m->m_cloudPptInfos; }
    QMap<QString, coursewareInfo> &coursewareInfos() const { return m->m_coursewareInfos; }
    const QMap<QString, audio> &audioInfos() const { return m->m_audioInfos; }
    const QMap<QString, video> &videoInfos() const { return m->m_videoInfos; }
    const QMap<QString, QSize> &sizes() const { return m->m_pptOriginalSizes; }
    const QMap<int, QString> &questionPages() const { return m->m_questionPages; }
    QMap<QString, QVector<int>> &publishedPages() const { return m->m_publishedPages; }
    bool &exercising() const { return m->m_bExercising; }
    bool &pageShotDue() const { return m->m_bPageShotDue; }
    // The snapshot's clock stopped: a slow test takes no snapshot the test did not ask for.
    void stopPageShotClock() const { m->m_pPageShotTimer->stop(); }
};

namespace pagetest {

// Whether the widget shows the viewer page's cream card over most of it (waits up to 30 s for
// the page to load and paint).
bool showsViewerCard(QWidget *widget);

// A teacher's, assistant's or student's teaching area whose page state comes from the service's
// answers. Every test starts from the lesson's courseware as the service ships it: the two PPTs
// "ppt-501" (15 pages, 1280 x 720) and "ppt-502" (8 pages, 1024 x 768), "ppt-501" current on
// page 1, the base address on the service's own courseware host (rewritten to the courseware
// domain the settings name), and the interactive courseware "cw-71" (3 pages, two questions on
// page 2) in use. Entering loads them as the room has them then: a test sets the room first.
class PageTest : public mediatortest::MediatorTest
{
public:
    // The courseware domains named in the settings are the service's own hosts, and the viewer's
    // page is beside the program: what a suite that shows courseware pages sets up once.
    static void useServiceCoursewareHosts();

protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // Entering as the fixture enters: the interactive courseware configuration and the catalogue
    // it asks for have been answered and taken in once this returns.
    void enter(const QString &userId, GlobalEnum::ClassType type = GlobalEnum::ClassTypeOVN,
               GlobalEnum::LiveStatus status = GlobalEnum::LiveBegun,
               DataSingleton::BoardStatus board = DataSingleton::BoardCourseware);
    // The lesson's current courseware: the fields of the catalogue answer's current_* set over
    // "ppt-501" page 1; the room's courseware list; its interactive courseware.
    void setCurrent(const QJsonObject &fields);
    void setPpts(const QJsonArray &ppts);
    void setCoursewareConfig(const QJsonArray &coursewares);
    static QJsonArray shippedPpts();
    // The catalogue asked for again through the proxy, answered and taken in: a second answer
    // over what entering loaded.
    void loadCatalogue();
    PPTMediatorTestAccess state() const { return {mediator}; }
    // The requests of the bars and thumbnails reach the mediator queued: delivered now.
    void deliver() const;
    // "https://127.0.0.1:<port>" of a courseware host, and its "127.0.0.1:<port>".
    static QString hostUrl(const QString &name);
    static QString authority(const QString &name);
    // The base address the mediator turns the shipped one into, and a page's address there.
    static QString rewrittenBase();
    static QString viewerUrl(const QString &pptId);
    // The page key the surface gets for a courseware page and a whiteboard.
    static QString pageKey(const QString &pptId, int page, int innerIndex = 0);
    static QString boardKey(int boardId);

    // The request events of the type from `since` on once `count` are there (each with
    // "msg_no" and "body"), and the changes of page they carry.
    QJsonArray requestEvents(int type, int count, int since);
    QJsonObject pageChangeSent(int since);
    // How many requests of the type the service got from `since` on, once the client's are in.
    int requestCount(int type, int since);
    // What the client has sent up to now has reached the service and its answers have been
    // taken; each further round also takes the answers to what those answers made it send.
    void settle(int rounds = 1);

    // The scripts the window ran by its operation's name ("PPTWindow::reactive_nextPage"...), and
    // the records of a category by "function", reported after the mark.
    static QStringList scripts(qint64 mark, const QString &function);
    static QList<QJsonObject> records(qint64 mark, const QString &category, const QString &function);

    // The message of that name a request event's body carries ("change_ppt_page"...).
    static QJsonObject bodyIn(const QJsonValue &event, const QString &message);
    // The change of page a request event carries (its "change_ppt_page").
    static QJsonObject changeIn(const QJsonValue &event);
    // The first change of page the client asked for from `since` on as "<page>/<step>", "" when none.
    QString pageAsked(int since);

    // The page bar's buttons and whether both can be clicked.
    CBasePPTToolBar *pageBar() const;
    bool pageButtonsEnabled() const;
    // What a bar with a page entry shows: its count ("/ 15" and the unit) and its entry.
    static QString barCount(const QWidget *bar);
    static QString barEntry(const QWidget *bar);
    // The label strip's labels as "<id>@<page>/<step>/<inner>" ("board" for the whiteboard's),
    // and the selected one's.
    QStringList labels() const;
    QString currentLabel() const;
    template <class T>
    T *view(int moduleId) const
    {
        return views->widget<T>(moduleId);
    }
};

} // namespace pagetest
