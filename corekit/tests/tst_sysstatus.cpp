// The CPU and memory sample record, also across a queued connection between threads.
#include <corekit/sysstatus.h>

#include "testsupport.h"

#include <QList>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

TEST(SysStatus, DefaultAndCopy)
{
    const SysStatus empty;
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_EQ(empty.cpu, 0.0);
    EXPECT_EQ(empty.memory, 0.0);

    SysStatus sample;
    sample.name = QStringLiteral("pusher.exe");
    sample.cpu = 12.5;
    sample.memory = 301.25;
    SysStatus copy(sample);
    EXPECT_EQ(copy.name, sample.name);
    EXPECT_EQ(copy.cpu, 12.5);
    EXPECT_EQ(copy.memory, 301.25);
    SysStatus moved = std::move(copy);
    EXPECT_EQ(moved.name, QStringLiteral("pusher.exe"));
    EXPECT_EQ(moved.memory, 301.25);
}

namespace {

class Sender : public QObject
{
    Q_OBJECT
signals:
    void samples(const QList<SysStatus> &list);
};

} // namespace

TEST(SysStatus, ListTravelsThroughAQueuedConnection)
{
    qRegisterMetaType<SysStatus>("SysStatus");
    qRegisterMetaType<QList<SysStatus>>("QList<SysStatus>");

    QThread thread;
    Sender sender;
    sender.moveToThread(&thread);
    thread.start();

    QList<SysStatus> received;
    QObject receiver;
    QObject::connect(&sender, &Sender::samples, &receiver,
                     [&](const QList<SysStatus> &list) { received = list; }, Qt::QueuedConnection);

    SysStatus total;
    total.name = QStringLiteral("total");
    total.cpu = 55.5;
    total.memory = 8000.75;
    SysStatus process;
    process.name = QStringLiteral("tavora.exe");
    process.cpu = 3.25;
    process.memory = 120.5;
    QMetaObject::invokeMethod(&sender, [&] { emit sender.samples({total, process}); });

    EXPECT_TRUE(testsupport::waitUntil([&] { return received.size() == 2; }));
    thread.quit();
    thread.wait();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(0).name, QStringLiteral("total"));
    EXPECT_EQ(received.at(0).cpu, 55.5);
    EXPECT_EQ(received.at(0).memory, 8000.75);
    EXPECT_EQ(received.at(1).name, QStringLiteral("tavora.exe"));
    EXPECT_EQ(received.at(1).memory, 120.5);
}

#include "tst_sysstatus.moc"
