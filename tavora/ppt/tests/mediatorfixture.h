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

class ImageArea;
class PPTMediator;
class PPTProxy;
class PPTWindow;
class WireLink;
namespace kxmoduleview {
class IModuleView;
}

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
    void enter(const QString &userId, GlobalEnum::ClassType type = GlobalEnum::ClassTypeOVN,
               GlobalEnum::LiveStatus status = GlobalEnum::LiveBegun,
               DataSingleton::BoardStatus board = DataSingleton::BoardCourseware);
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

    static WireLink *link;
    PPTMediator *mediator = nullptr;
    PPTProxy *proxy = nullptr;
    std::unique_ptr<ModuleViewRecorder> views;
    QWidget topWidget;
};

// The names of what the mediator sends that the recorder notes besides the module views.
QStringList sentNames();

} // namespace mediatortest
