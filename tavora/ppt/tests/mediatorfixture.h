// The courseware feature's command run on the framework's facade in a room of the classroom
// service: the real proxy and mediator, WireLink joined as one member, the module views placed as
// the main window places them, and what the mediator sends noted.
#pragma once

#include <testsupport/classroomservice.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <pulsekit/mediator.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class CInterPptPublishingDlg;
class ImageArea;
class InteractiveWidget;
class NativeAndJsonDlg;
class PPTMediator;
class PPTProxy;
class PPTWindow;
class WireLink;
namespace kxmoduleview {
class IModuleView;
}

// What the page loading keeps in the mediator (the catalogues of classical courseware and the
// page shown), set for the reactions under test, and the exercise state they leave. The mediator
// names it its friend.
class PPTMediatorProbe
{
public:
    // A classical courseware of the room's catalogue, or one known only from the cloud disk.
    static void addPpt(PPTMediator *mediator, const QString &id, const QString &name, int pageCount,
                       bool fromCloudDisk);
    static void setCurrentPage(PPTMediator *mediator, int page);
    static void setPptBaseUrl(PPTMediator *mediator, const QString &url);
    // The interactions pop-up as the interactive button makes it.
    static void setInteractiveWidget(PPTMediator *mediator, InteractiveWidget *popup);
    static bool isInteractive(const PPTMediator *mediator);
    static int pageCount(const PPTMediator *mediator);
    static bool isExercising(const PPTMediator *mediator);
    static QString exerciseId(const PPTMediator *mediator);
    static QVector<int> publishedPages(const PPTMediator *mediator, const QString &id);
    static QStringList coursewareIds(const PPTMediator *mediator);
    static NativeAndJsonDlg *reportDialog(const PPTMediator *mediator);
    static CInterPptPublishingDlg *publishingDialog(const PPTMediator *mediator);
};

namespace mediatortest {

// Stands in for the main window: keeps the module views by id as "add_moduleview" and
// "remove_moduleview" hand them over (parented to the top widget and shown, or taken back), and
// notes the other notifications of the names given, "name" or "add:<id>" / "remove:<id>".
class ModuleViewRecorder : public Mediator
{
public:
    ModuleViewRecorder(QWidget *topWidget, const QStringList &otherNames);
    ~ModuleViewRecorder() override;
    void handleNotification(INotification *notification) override;
    // The entries from `from` on whose text starts with one of the prefixes (all for none).
    QStringList from(int from, const QStringList &prefixes = {}) const;
    // The view placed under that module id now; null when none.
    kxmoduleview::IModuleView *view(int moduleId) const;
    template <class T>
    T *widget(int moduleId) const
    {
        return dynamic_cast<T *>(view(moduleId));
    }

    QStringList seen;

private:
    QWidget *m_pTopWidget;
    QMap<int, kxmoduleview::IModuleView *> m_views;
};

// The service lives for the test program (its HTTPS side's CA is trusted once a process); each
// test joins as the member it names, gets a fresh command, an empty page cache and a 1280 x 720
// main window of its own.
class MediatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static ClassroomService &service();
    // Joins as the member ("1001" teacher, "1002" assistant, "2001".. students) with that class
    // type, live status and board status, runs the courseware command and sends "enter_liveroom".
    // The whiteboard comes as it does in class: the room has no current courseware.
    void enter(const QString &userId, GlobalEnum::ClassType type = GlobalEnum::ClassTypeOVN,
               GlobalEnum::LiveStatus status = GlobalEnum::LiveBegun,
               DataSingleton::BoardStatus board = DataSingleton::BoardCourseware);
    // The room has no current courseware, classical or interactive (until the next test).
    void withoutCurrentCourseware();
    // "enter_liveroom" sent, and the answers to what entering asks handled.
    void enterRoom();
    // The teaching area's views where the main window puts them, on its blue ground: the bars
    // right of the courseware below the tool bar (taller in the six-seat class), the label strip
    // left of it; views the class type hides take no room. For the gallery pictures.
    void layOutTeachingArea();
    // A notification through the facade, as its sender sends it.
    static void send(const char *name, void *body = nullptr);
    // A control request that must succeed.
    QJsonObject control(const QString &cmd, const QJsonObject &args = {});
    // The bodies of the requests of that type the service got from `since` on, once `count` are there.
    QJsonArray requests(int type, int count, int since);
    // The message types of every request the service got from `since` on, once what the client
    // sent before has been taken.
    QList<int> requestTypes(int since);
    // Whatever the service sent the client before has been handled once this returns.
    void drain();

    PPTWindow *window() const;
    ImageArea *coursewareSurface() const;
    ImageArea *whiteboardSurface() const;
    // The courseware surface shows that page of the courseware, as the page loading gives it;
    // its key in the page cache (without the leading "/").
    QString showPage(const QString &pptId, int page, int innerIndex = 0);
    // The lines of a page cache file, one entry a line (empty when there is no file).
    static QStringList cacheLines(const QString &key);

    // A click on a label of the teacher's label strip, as the strip reports it.
    void clickLabel(DataSingleton::BoardStatus status, const QString &pptId, int page = 1, int step = 0,
                    const QString &name = QString(), int innerIndex = 0);
    // The service answers the client with a response package under that message number (message:
    // JSON of a ResponseMessage), and the client has handled it.
    void pushAnswer(int type, const QJsonObject &message, const QString &msgNo);
    // The whole "request" events of that type from `since` on, once `count` are there.
    QJsonArray requestEvents(int type, int count, int since);

    static WireLink *link;
    PPTMediator *mediator = nullptr;
    PPTProxy *proxy = nullptr;
    std::unique_ptr<ModuleViewRecorder> views;
    QWidget topWidget;
};

// The names of what the mediator sends that the recorder notes besides the module views.
QStringList sentNames();

} // namespace mediatortest
