// The relay thread: a library that cannot be loaded shows the modal box (answered here by a click)
// and gives a thread that ends at once; a library without the entry shows nothing and does
// nothing; the addresses are the creator's.
#include <pusher/workerthread.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The test library beside the test program.
QString libraryWithoutEntry()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pusher_test_norelay.so");
}

// Starts the thread and tells whether it ended within a short while, without reporting.
bool endsAtOnce(WorkerThread &thread)
{
    QSignalSpy finished(&thread, &QThread::finished);
    thread.start(QThread::InheritPriority);
    return finished.count() > 0 || finished.wait(5000);
}

} // namespace

TEST(WorkerThread, ALibraryThatCannotBeLoadedShowsTheModalBoxAndTheThreadEndsAtOnce)
{
    QString text, title;
    bool modal = false;
    widgetprobe::whenShown("QMessageBox", [&](QWidget *window) {
        auto *box = static_cast<QMessageBox *>(window);
        text = box->text();
        title = box->windowTitle();
        modal = box->isModal();
        EXPECT_EQ(box->buttons().size(), 1);
        widgetprobe::click(box->button(QMessageBox::Ok), QPoint(5, 5));
    });
    WorkerThread thread(nullptr, QCoreApplication::applicationDirPath() + QStringLiteral("/no-such-libQUIC.so"));
    // The constructor returned once the box was answered.
    EXPECT_EQ(text, QStringLiteral("get RunQUICProxy error."));
    EXPECT_TRUE(title.isEmpty()) << title.toStdString();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(thread.hasRelayEntry());
    thread.setLocalAddress(QStringLiteral("127.0.0.1:1935"));
    thread.setRemoteAddress(QStringLiteral("127.0.0.1:1935"));
    EXPECT_TRUE(endsAtOnce(thread));
}

TEST(WorkerThread, ALibraryWithoutTheEntryShowsNoBoxAndDoesNothing)
{
    ASSERT_TRUE(QFileInfo::exists(libraryWithoutEntry()));
    // A box would hold the constructor in its own event loop: this answers it, and tells.
    bool boxShown = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) {
                boxShown = true;
                box->done(0);
            }
        }
    });
    guard.start(100);
    WorkerThread thread(nullptr, libraryWithoutEntry());
    guard.stop();
    EXPECT_FALSE(boxShown);
    EXPECT_FALSE(thread.hasRelayEntry());
    thread.setLocalAddress(QStringLiteral("127.0.0.1:1935"));
    thread.setRemoteAddress(QStringLiteral("192.0.2.7:1935"));
    EXPECT_EQ(thread.localAddress(), QStringLiteral("127.0.0.1:1935"));
    EXPECT_EQ(thread.remoteAddress(), QStringLiteral("192.0.2.7:1935"));
    EXPECT_TRUE(endsAtOnce(thread));
}

TEST(WorkerThread, TheLibraryIsLookedForBesideTheProgramsByItsAbsolutePath)
{
    EXPECT_EQ(WorkerThread::defaultLibraryPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/libQUIC.so"));
    EXPECT_TRUE(QFileInfo(WorkerThread::defaultLibraryPath()).isAbsolute());
}
