/*
 * Drives the real update feature against a local classroom service so the suites can check it from
 * request to form. The service starts on first use, and helpers send it control requests to queue
 * answers or read back what it received. An installation and its newer copy are made on disk, and
 * signed packages are built from the pair. A registered proxy and mediator then act on that folder
 * while a recorder notes their notifications. The rest finds and clicks visible forms, runs the
 * event loop to its end and captures opened addresses. The service and key pairs are shared by the
 * whole process, so each test has to reset the service's state.
 */
#include "updatetestsupport.h"

#include "updatemediator.h"
#include "updateproxy.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <wirelink/wirelink.h>

#include <testsupport/classroomservice.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace updatetest {

namespace {

std::unique_ptr<ClassroomService> g_service;

// Ends the service while the application object still exists.
class StopService : public ::testing::Environment
{
public:
    // GoogleTest calls this after the last test but inside RUN_ALL_TESTS, whereas a plain static
    // would be destroyed only at process exit.
    void TearDown() override { g_service.reset(); }
};
// GoogleTest takes ownership of the environment; the pointer exists only so that registration
// happens during static initialisation, before the tests run.
const auto *const g_stop = ::testing::AddGlobalTestEnvironment(new StopService);

QTemporaryDir &keyFolder()
{
    // Both key pairs are written here, under different names; the folder is removed at process
    // exit.
    static QTemporaryDir folder;
    return folder;
}

} // namespace

QString appId() { return QStringLiteral("app-update-test"); }
QString signKey() { return QStringLiteral("sign-key-of-the-update-tests"); }

ClassroomService &service()
{
    if (!g_service) {
        const QString folder = reportlog::appFolder();
        const QString keys = folder + QStringLiteral("/keys.ini");
        QFile file(keys);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file must be complete before start() is given its path. The two-argument arg() fills
        // %1 and %2 in one pass, so a percent sign inside the first value is not replaced again.
        file.write(QStringLiteral("[keys]\n0=%1\n1=%2\n").arg(appId(), signKey()).toUtf8());
        file.close();
        g_service = std::make_unique<ClassroomService>();
        QString error;
        // A failed start is recorded but not retried, because g_service is already set; later
        // calls return the same object. InstallationTest::SetUp stops on a port of 0.
        EXPECT_TRUE(g_service->start(&error, {QStringLiteral("--ca-dir"), folder + QStringLiteral("/ca"),
                                              QStringLiteral("--keys-file"), keys}))
            << error.toStdString();
    }
    return *g_service;
}

QJsonObject control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = service().call(cmd, args);
    // A non-fatal check: the test is marked failed with the service's error text, and the caller
    // still gets the answer.
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

QString checkPath()
{
    return QStringLiteral("/i/version/update-check");
}

QJsonArray reports()
{
    return control(QStringLiteral("update_reports")).value(QStringLiteral("reports")).toArray();
}

QStringList reportedStatuses()
{
    QStringList statuses;
    for (const QJsonValue &report : reports())
        statuses.append(fieldOf(report.toObject(), QStringLiteral("status")));
    return statuses;
}

QString fieldOf(const QJsonObject &request, const QString &name)
{
    // Fields arrive as an array of [name, value] pairs, and the first match wins:
    // [["status","3"],["status","4"]] gives "3" for "status". A field that is present but empty
    // gives an empty string, which differs from "<missing>".
    for (const QJsonValue &pair : request.value(QStringLiteral("fields")).toArray()) {
        if (pair.toArray().at(0).toString() == name)
            return pair.toArray().at(1).toString();
    }
    return QStringLiteral("<missing>");
}

void force(const QString &path, QJsonObject answer)
{
    // The answer is taken by value, so the caller's object stays as it was; a "path" already in it
    // is replaced.
    answer.insert(QStringLiteral("path"), path);
    control(QStringLiteral("https_force"), answer);
}

const testinstallation::KeyPair &keys()
{
    static const testinstallation::KeyPair pair = testinstallation::makeKeyPair(keyFolder().path(), QStringLiteral("publisher"));
    return pair;
}

const testinstallation::KeyPair &foreignKeys()
{
    static const testinstallation::KeyPair pair = testinstallation::makeKeyPair(keyFolder().path(), QStringLiteral("stranger"));
    return pair;
}

// -- installations --------------------------------------------------------------------------------

Installed::Installed(testinstallation::Installation::Contents contents,
                     const std::function<bool(testinstallation::Installation &)> &setUp)
    : installation(contents, keys())
{
    // The order matters: the chain stops at the first failure, so setUp only ever sees a valid
    // installation that already holds data/old.txt, and it can change or remove that file.
    m_valid = !keys().privateKey.isEmpty() && installation.isValid() && m_packages.isValid()
              && testinstallation::writeFile(installation.filePath(QStringLiteral("data/old.txt")), "old data\n")
              && (!setUp || setUp(installation));
    // Copied after setUp, so its changes are in both versions; changeNewer then makes the two
    // differ.
    newer = m_valid ? installation.newerCopy(newerDir) : QString();
    m_valid = m_valid && !newer.isEmpty();
}

bool Installed::changeNewer(const QString &relative, const QByteArray &content, bool executable)
{
    // Touches only the newer copy, so call it before making the package that should carry the
    // change.
    return testinstallation::writeFile(QDir(newer).filePath(relative), content, executable);
}

QString Installed::package(const QStringList &arguments)
{
    // A folder a package, so that every package keeps the name the service gives its address.
    const QString folder = m_packages.filePath(QString::number(++m_made));
    // The first package is 1/tavora-update.zip, the second 2/tavora-update.zip; a failed attempt
    // uses up its number too.
    const QString zip = folder + QStringLiteral("/tavora-update.zip");
    QString output;
    if (!QDir().mkpath(folder) || !testinstallation::runPackageTool(QStringList(arguments) << QStringLiteral("--out") << zip, &output)) {
        ADD_FAILURE() << "update-package: " << output.toStdString();
        return QString();
    }
    return zip;
}

QString Installed::incrementPackage(const testinstallation::KeyPair &by)
{
    // Passing foreignKeys() gives a package signed by a key other than the installation's.
    return package({QStringLiteral("increment"), QStringLiteral("--old"), installation.folder(), QStringLiteral("--new"),
                    newer, QStringLiteral("--key"), by.privateKey});
}

QString Installed::wholePackage()
{
    return package({QStringLiteral("whole"), QStringLiteral("--new"), newer, QStringLiteral("--key"), keys().privateKey});
}

QString Installed::read(const QString &relative) const
{
    QFile file(installation.filePath(relative));
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Installed::stateOf(const QString &relative) const
{
    return testinstallation::fileState(installation.filePath(relative));
}

// -- the feature ---------------------------------------------------------------------------------

Feature::Feature(const QString &folder, const QString &serviceDomain)
    : domain(QStringLiteral("http/domain"), serviceDomain.isEmpty() ? service().httpsUrl() : serviceDomain)
    , checkPath(QStringLiteral("http/update-check"), updatetest::checkPath())
    , recorder({QStringLiteral("do_login"), QStringLiteral("app_ended"), QStringLiteral("notify_download_install_status")},
               [](void *body) { return QString::number(*static_cast<int *>(body)); })
{
    // The ini values and the recorder are members initialised before this body, so they are in
    // place when the proxy and mediator are made.
    WireLink::client_serverIp = service().httpsUrl();
    DataSingleton::Instance()->setClientType(2);
    // Not a first start; the flag is changed only once it was read.
    DataSingleton::Instance()->isFirstTimeOpenApp();
    DataSingleton::Instance()->setFirstTimeOpenApp(false);
    proxy = new UpdateProxy;
    Facade::getInstance()->registerProxy(proxy);
    mediator = new UpdateMediator({folder, folder});
    Facade::getInstance()->registerMediator(mediator);
}

Feature::~Feature()
{
    // The names are read from the objects, so both are unregistered before being deleted. Feature
    // owns the two pointers.
    Facade::getInstance()->removeMediator(mediator->getMediatorName());
    Facade::getInstance()->removeProxy(proxy->getProxyName());
    delete mediator;
    delete proxy;
    // What closed itself goes with the deferred deletions; the rest goes now.
    testsupport::waitUntil([] { return false; }, 50);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // inherits() compares class names at run time, so the form classes need not be included
        // here.
        if (widget->inherits("UpdateBaseForm") || widget->inherits("KXConfirmDialog"))
            delete widget;
    }
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

void Feature::check(bool manual)
{
    Facade::getInstance()->sendNotification(manual ? QStringLiteral("do_update_manual") : QStringLiteral("app_init"),
                                            nullptr);
}

int Feature::count(const QString &entry) const
{
    // Matches the whole entry, so a status notification is counted only together with its status,
    // as in "notify_download_install_status:5".
    return int(std::count(recorder.seen.cbegin(), recorder.seen.cend(), entry));
}

bool Feature::waitFor(const QString &entry, int count, int timeoutMs) const
{
    // Counts from the feature's creation, so waiting for a second occurrence needs count 2, not
    // another wait for 1. The parameter hides the method, hence this->.
    return testsupport::waitUntil([&] { return this->count(entry) >= count; }, timeoutMs);
}

// -- the suites' fixture ----------------------------------------------------------------------------

InstallationTest::InstallationTest(testinstallation::Installation::Contents contents,
                                   const std::function<bool(testinstallation::Installation &)> &setUp)
    : installed(contents, setUp)
{
}

// Members go in reverse order of declaration: the feature is unregistered before the installation
// folder it works on is removed.
InstallationTest::~InstallationTest() = default;

void InstallationTest::SetUp()
{
    // The first call here starts the service. The installation was made in the constructor, where
    // ASSERT cannot stop a test, so its validity is checked below.
    ASSERT_NE(service().httpsPort(), 0);
    control(QStringLiteral("update_reset"));
    control(QStringLiteral("https_reset"));
    ASSERT_TRUE(installed.isValid());
}

Feature &InstallationTest::feature()
{
    // Made late so that a test can queue answers or change the installation before the feature is
    // registered.
    if (!m_feature)
        m_feature = std::make_unique<Feature>(installed.installation.folder());
    return *m_feature;
}

// -- forms ----------------------------------------------------------------------------------------

QWidget *shown(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    }
    return nullptr;
}

QWidget *waitForShown(const char *className, int timeoutMs)
{
    // The result is not used: after a timeout the lookup below returns null, and so does this
    // function.
    testsupport::waitUntil([className] { return shown(className) != nullptr; }, timeoutMs);
    // Exposed, so that clicks through the window system reach it.
    QWidget *widget = shown(className);
    if (widget)
        testsupport::waitUntil([] { return false; }, 30);
    return widget;
}

ClickableLabel *button(QWidget *form, const QString &caption)
{
    for (ClickableLabel *label : form->findChildren<ClickableLabel *>()) {
        // isVisibleTo() asks whether the label would show if the form did, so it also works on a
        // hidden form.
        if (label->getNormalText() == caption && label->isVisibleTo(form))
            return label;
    }
    return nullptr;
}

ClickableLabel *closeButton(QWidget *form)
{
    for (ClickableLabel *label : form->findChildren<ClickableLabel *>()) {
        // Recognised by its position within its parent, so moving the button in the form's layout
        // makes this return null.
        if (label->pos() == QPoint(650, 50) && label->isVisibleTo(form))
            return label;
    }
    return nullptr;
}

void click(QWidget *widget)
{
    // A null widget is ignored, so the result of button() can be passed straight in. For a 100 by
    // 40 widget the click lands at (49, 19).
    if (widget)
        widgetprobe::click(widget, widget->rect().center());
}

QStringList labelTexts(QWidget *form)
{
    QList<QLabel *> labels;
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (!qobject_cast<ClickableLabel *>(label) && label->isVisibleTo(form) && !label->text().isEmpty())
            labels.append(label);
    }
    // Heights are compared in the form's coordinates because labels may have different parents.
    // Labels at equal height keep their findChildren order: 40, 10, 40 becomes 10, then the two at
    // 40 as found.
    std::stable_sort(labels.begin(), labels.end(), [form](QLabel *a, QLabel *b) {
        return a->mapTo(form, QPoint()).y() < b->mapTo(form, QPoint()).y();
    });
    QStringList texts;
    for (QLabel *label : labels)
        texts.append(label->text());
    return texts;
}

bool runUntilQuit(const std::function<void()> &action, int timeoutMs)
{
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The flag, not the exit code, decides the result, so a program that quits with a non-zero
    // code still counts as having quit.
    QObject::connect(&deadline, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    deadline.start(timeoutMs);
    // Queued rather than called directly, because a quit requested before exec() starts would have
    // no effect.
    QTimer::singleShot(0, action);
    QApplication::exec();
    return !timedOut;
}

// -- the desktop ----------------------------------------------------------------------------------

OpenedUrls::OpenedUrls()
{
    // Qt calls the slot by its name, so "open" must stay a slot. Addresses of other schemes still
    // go to the desktop.
    for (const char *scheme : {"file", "https", "http"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

OpenedUrls::~OpenedUrls()
{
    // Handlers are removed by scheme, not by object: with two of these alive, the first to go ends
    // the capture for both.
    for (const char *scheme : {"file", "https", "http"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void OpenedUrls::open(const QUrl &url)
{
    urls.append(url);
}

namespace {

// Forgotten by the program's state when it goes.
class StandInMainWindow : public QWidget
{
public:
    ~StandInMainWindow() override
    {
        // Compared first, so a window that has since taken this one's place is kept.
        if (DataSingleton::Instance()->m_pTopWidget == this)
            DataSingleton::Instance()->m_pTopWidget = nullptr;
    }
};

} // namespace

std::unique_ptr<QWidget> mainWindow()
{
    std::unique_ptr<QWidget> window = std::make_unique<StandInMainWindow>();
    window->resize(1000, 700);
    window->show();
    // The program's state holds a plain pointer while the caller owns the window, so the result
    // must be kept for as long as the test needs a main window.
    DataSingleton::Instance()->m_pTopWidget = window.get();
    return window;
}

} // namespace updatetest
