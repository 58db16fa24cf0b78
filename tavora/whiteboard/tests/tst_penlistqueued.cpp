// An element list by value through a queued signal to another thread, as pages go to a drawing thread.
#include <wirelink/penlist.h>

#include <testsupport/waituntil.h>

#include <QMetaType>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

class ListSender : public QObject
{
    Q_OBJECT
signals:
    // By value, so a queued emit stores a copy of the list in the event. That needs PenList to be
    // known to Qt's meta-type system.
    void sig_sendPenList(PenList list);
};

// Lives on the other thread; keeps what it was given and where its elements were.
class ListReceiver : public QObject
{
    Q_OBJECT
public:
    PenList received;
    // Set last in the slot. The atomic store makes the list and thread id written before it
    // visible to the test's thread once that reads true.
    std::atomic<bool> arrived{false};
    Qt::HANDLE thread = nullptr;

public slots:
    void slot_receivePenList(PenList list)
    {
        received = std::move(list);
        thread = QThread::currentThreadId();
        arrived = true;
    }
};

} // namespace

TEST(PenListQueued, AListTravelsByValueAsADeepCopy)
{
    registerPenListMetaTypes();
    registerPenListMetaTypes(); // again: no harm
    EXPECT_EQ(QMetaType::type("PenList"), qMetaTypeId<PenList>());
    EXPECT_EQ(QMetaType::type("board_struct"), qMetaTypeId<board_struct>());

    QThread thread;
    auto *receiver = new ListReceiver;
    receiver->moveToThread(&thread);
    // The receiver lives on the other thread, so it is deleted as that thread finishes and must
    // not be used after quit().
    QObject::connect(&thread, &QThread::finished, receiver, &QObject::deleteLater);
    thread.start();
    ListSender sender;
    QObject::connect(&sender, &ListSender::sig_sendPenList, receiver, &ListReceiver::slot_receivePenList,
                     Qt::QueuedConnection);

    // Held by pointer so that the test can destroy the list at a chosen moment.
    auto source = std::make_unique<PenList>();
    auto *text = new text_struct;
    text->type = ElementText;
    text->content = QStringLiteral("Hi");
    auto *pencil = new device_struct;
    pencil->type = ElementPencil;
    pencil->points = {{1, 2, 0.5f, 10}, {3, 4, 0.5f, 26}};
    auto *clear = new device_struct;
    clear->type = ElementClear;
    source->pens = {text, pencil, clear};
    source->current_step = 3;
    emit sender.sig_sendPenList(*source);
    // With a copy that shared its elements, the receiver would now hold dangling pointers.
    source.reset(); // the sender's list goes before the receiver runs

    ASSERT_TRUE(testsupport::waitUntil([&] { return receiver->arrived.load(); }, 10000));
    EXPECT_NE(receiver->thread, QThread::currentThreadId());
    const PenList &got = receiver->received;
    ASSERT_EQ(got.pens.size(), 3);
    EXPECT_EQ(got.current_step, 3);
    // The cast checks that copying kept the concrete type; a copy made as a plain board_struct
    // would have lost the content.
    ASSERT_NE(dynamic_cast<const text_struct *>(got.pens.at(0)), nullptr);
    EXPECT_EQ(static_cast<const text_struct *>(got.pens.at(0))->content, QStringLiteral("Hi"));
    ASSERT_NE(dynamic_cast<const device_struct *>(got.pens.at(1)), nullptr);
    EXPECT_EQ(static_cast<const device_struct *>(got.pens.at(1))->points.size(), 2);
    EXPECT_EQ(got.pens.at(2)->type, ElementClear);

    // Destroying a QThread that still runs aborts the program, so the test waits for its end.
    thread.quit();
    ASSERT_TRUE(thread.wait(10000));
}

#include "tst_penlistqueued.moc"
