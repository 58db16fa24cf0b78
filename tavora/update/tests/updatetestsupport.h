// What the update's tests share: the classroom service with the process's keys, test installations
// with the packages of their newer copies, the feature registered on an installation's folders, the
// forms on the screen and their buttons, runs that end with the program's quit, and the addresses
// handed to the desktop.
#pragma once

#include <testsupport/inivalue.h>
#include <testsupport/notificationrecorder.h>
#include <testsupport/testinstallation.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ClassroomService;
class ClickableLabel;
class UpdateMediator;
class UpdateProxy;

namespace updatetest {

// The keys of the test process (its keys.ini, which the service checks the signs with).
QString appId();
QString signKey();
// The service, started on the first call with its CA in the process's "ca" folder.
ClassroomService &service();
// One control request that must succeed; its answer.
QJsonObject control(const QString &cmd, const QJsonObject &args = {});
// The path of the service's version check (the client's "/http/update-check").
QString checkPath();
// Queues the next answer of a path of the HTTPS side (https_force).
void force(const QString &path, QJsonObject answer);
// The status reports the service received, and their "status" fields in order.
QJsonArray reports();
QStringList reportedStatuses();
// The value of a field a request carried, "<missing>" without one.
QString fieldOf(const QJsonObject &request, const QString &name);

// The test program's key pair, made once, and one no installation trusts.
const testinstallation::KeyPair &keys();
const testinstallation::KeyPair &foreignKeys();

// A test installation of the maintenance programs (or of every program) with a newer copy of it,
// from which packages are made.
class Installed
{
public:
    // setUp changes the installation before its newer copy is made.
    explicit Installed(testinstallation::Installation::Contents contents = testinstallation::Installation::Maintenance,
                       const std::function<bool(testinstallation::Installation &)> &setUp = {});
    bool isValid() const { return m_valid; }

    // <newer>/<relative> written anew.
    bool changeNewer(const QString &relative, const QByteArray &content, bool executable = false);
    // The increment package from the installation to its newer copy, or the whole package of the
    // newer copy, signed with the key: the zip file (in a folder of its own), empty on failure.
    QString incrementPackage(const testinstallation::KeyPair &by = keys());
    QString wholePackage();
    QString read(const QString &relative) const;
    QString stateOf(const QString &relative) const;

    testinstallation::Installation installation;
    QTemporaryDir newerDir;
    QString newer;

private:
    QString package(const QStringList &arguments);
    QTemporaryDir m_packages;
    int m_made = 0;
    bool m_valid = false;
};

// The update feature as the start command registers it, its mediator on the installation folder
// (the application folder and the programs' folder at once), with the ini file pointing at the
// service: domain and check path. Notes "do_login", "app_ended" and the status notifications
// ("notify_download_install_status:<status>"). Another domain stands for the service's when given.
class Feature
{
public:
    explicit Feature(const QString &folder, const QString &serviceDomain = QString());
    ~Feature();
    Feature(const Feature &) = delete;
    Feature &operator=(const Feature &) = delete;

    // "app_init" (the automatic check) or "do_update_manual".
    void check(bool manual);
    // Waits until the notification was noted `count` times.
    bool waitFor(const QString &entry, int count = 1, int timeoutMs = 15000) const;
    int count(const QString &entry) const;

    testsupport::IniValue domain;
    testsupport::IniValue checkPath;
    UpdateProxy *proxy = nullptr;
    UpdateMediator *mediator = nullptr;
    testsupport::NotificationRecorder recorder;
};

// A suite's fixture: the service's update side and HTTPS answers reset, the test installation
// made (of the contents, changed by setUp), and the feature registered on it at its first use.
class InstallationTest : public ::testing::Test
{
protected:
    explicit InstallationTest(testinstallation::Installation::Contents contents = testinstallation::Installation::Maintenance,
                              const std::function<bool(testinstallation::Installation &)> &setUp = {});
    ~InstallationTest() override;
    void SetUp() override;
    Feature &feature();

    Installed installed;

private:
    std::unique_ptr<Feature> m_feature;
};

// The shown top-level widget of the class, or null; waitForShown waits for it.
QWidget *shown(const char *className);
QWidget *waitForShown(const char *className, int timeoutMs = 15000);
// The form's image button with the caption, or its title bar's close button.
ClickableLabel *button(QWidget *form, const QString &caption);
ClickableLabel *closeButton(QWidget *form);
// A click through the window system at the middle of the widget.
void click(QWidget *widget);
// The texts of the form's plain labels that show, top to bottom.
QStringList labelTexts(QWidget *form);

// Runs the program's event loop, in which the action runs first, until the program quits
// (QCoreApplication::quit); false when it does not within the time.
bool runUntilQuit(const std::function<void()> &action, int timeoutMs = 20000);

// The addresses QDesktopServices::openUrl is given, for the scope of the object, of the schemes.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    OpenedUrls();
    ~OpenedUrls() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url);
};

// A stand-in of the main window, as the application mediator keeps it, shown; forgotten when it goes.
std::unique_ptr<QWidget> mainWindow();

} // namespace updatetest
