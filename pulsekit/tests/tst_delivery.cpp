// Delivery order by priority, and deliveries while observers come and go.
#include <QtGlobal>

#include <map>
#include <utility>
#include <vector>

#include <pulsekit/facade.h>

#include "recorders.h"

namespace {

// One mediator to register: the tag it logs and the priority of its interest.
struct Subscription
{
    const char *tag;
    int priority;
};

// One row of the ordering table; label becomes part of the generated test's name.
struct OrderCase
{
    const char *label;
    std::vector<Subscription> registrations; // in registration order
    QStringList expected;
};

class PriorityOrder : public ::testing::TestWithParam<OrderCase>
{
};

// Registers one mediator per subscription in the given order, sends once and compares the logged
// tags with the expected order.
TEST_P(PriorityOrder, ObserversAreCalledInAscendingPriorityNewestFirstAmongEquals)
{
    const OrderCase &c = GetParam();
    const QString name = uniqueName("n");
    QStringList log;
    std::vector<std::unique_ptr<RecordingMediator>> mediators;
    for (const Subscription &s : c.registrations) {
        auto m = std::make_unique<RecordingMediator>(uniqueName(s.tag), &log, s.tag);
        m->interest(name, s.priority);
        Facade::getInstance()->registerMediator(m.get());
        mediators.push_back(std::move(m));
    }

    Facade::getInstance()->sendNotification(name, nullptr);
    EXPECT_EQ(log, c.expected);

    // The mediators are destroyed at the end of the test while the view keeps raw pointers, so
    // they are withdrawn first.
    for (auto &m : mediators)
        Facade::getInstance()->removeMediator(m->getMediatorName());
}

// In the last row a (1) leads and b (7) ends, while x, y and z share 5 and come out as z, y, x
// because each newcomer goes in front of its equals. The third row registers from high to low to
// show that registration order does not matter between different priorities.
INSTANTIATE_TEST_SUITE_P(
    Table, PriorityOrder,
    ::testing::Values(
        OrderCase{"equal_priorities_reverse", {{"a", 0}, {"b", 0}}, {"b", "a"}},
        OrderCase{"negative_first_positive_last", {{"a", 0}, {"b", 0}, {"low", -100}, {"high", 10}},
                  {"low", "b", "a", "high"}},
        OrderCase{"registered_high_to_low", {{"p9999", 9999}, {"p99", 99}, {"p0", 0}, {"m100", -100}},
                  {"m100", "p0", "p99", "p9999"}},
        OrderCase{"three_equal_among_others", {{"x", 5}, {"a", 1}, {"y", 5}, {"z", 5}, {"b", 7}},
                  {"a", "z", "y", "x", "b"}}),
    [](const auto &info) { return std::string(info.param.label); });

// Owns the mediators of a test and withdraws the registered ones afterwards. Tests use reg for an
// observer present from the start and add for one that is to be registered later, often by a
// handler.
class Delivery : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the mediators still exist while the view
    // reads their interests. Names a test has already removed are simply not found.
    void TearDown() override
    {
        for (RecordingMediator *m : registered)
            Facade::getInstance()->removeMediator(m->getMediatorName());
    }

    // Creates the mediator without registering it, so a test can add interests first or register
    // it during a delivery; it must then append it to registered itself.
    RecordingMediator *add(const char *tag, int priority, const QString &notification)
    {
        owned.push_back(std::make_unique<RecordingMediator>(uniqueName(tag), &log, tag));
        RecordingMediator *m = owned.back().get();
        m->interest(notification, priority);
        return m;
    }

    RecordingMediator *reg(const char *tag, int priority, const QString &notification)
    {
        RecordingMediator *m = add(tag, priority, notification);
        Facade::getInstance()->registerMediator(m);
        registered.push_back(m);
        return m;
    }

    void send(const QString &name, void *body = nullptr) { Facade::getInstance()->sendNotification(name, body); }

    QStringList log;
    std::vector<std::unique_ptr<RecordingMediator>> owned;
    std::vector<RecordingMediator *> registered;
};

// twice asks for x at 10 and at -5. The walk over interests meets -5 first and subscribes there,
// so twice runs ahead of zero at 0, and the attempt at 10 is dropped.
TEST_F(Delivery, DuplicateInterestIsSubscribedOnceAtTheFirstPriorityMet)
{
    const QString x = uniqueName("x");
    reg("zero", 0, x);
    RecordingMediator *twice = add("twice", 10, x);
    twice->interest(x, -5); // met first: interests are walked in ascending priority
    Facade::getInstance()->registerMediator(twice);
    registered.push_back(twice);

    send(x);
    EXPECT_EQ(log, (QStringList{"twice", "zero"}));
    EXPECT_EQ(twice->calls, 1);

    // Registering the same mediator again, even under other priorities, adds nothing.
    twice->interest(x, 50);
    // All three interests, -5, 10 and 50, now find the observer already in the list, so its place
    // at -5 stays.
    Facade::getInstance()->registerMediator(twice);
    log.clear();
    send(x);
    EXPECT_EQ(log, (QStringList{"twice", "zero"}));
}

// The handler blanks the entry the walk is standing on. The first delivery still goes on to last;
// the second skips and erases the blank.
TEST_F(Delivery, HandlerRemovingItsOwnMediatorIsNotCalledAgainAndLaterObserversStillAre)
{
    const QString n = uniqueName("n");
    reg("first", 0, n);
    RecordingMediator *leaver = reg("leaver", 1, n);
    reg("last", 2, n);
    leaver->onHandle([leaver](INotification *) {
        Facade::getInstance()->removeMediator(leaver->getMediatorName());
    });

    send(n);
    EXPECT_EQ(log, (QStringList{"first", "leaver", "last"}));
    EXPECT_FALSE(Facade::getInstance()->hasMediator(leaver->getMediatorName()));

    log.clear();
    send(n);
    EXPECT_EQ(log, (QStringList{"first", "last"}));
}

// A handler that removes another mediator: one still ahead of the walk is not called in that
// delivery; one already called is simply gone from the next delivery.
TEST_F(Delivery, HandlerRemovingAnotherMediatorAheadOrBehindTheWalk)
{
    // The tag of the mediator the handler removes, and the logs expected from that delivery and
    // from the next one.
    struct Case
    {
        const char *removed;
        QStringList firstDelivery;
        QStringList secondDelivery;
    };
    // The remover sits at priority 1. Removing ahead, at 2, takes it out of the current delivery
    // too, while behind, at 0, has already run and is missing only from the second.
    const Case cases[] = {
        {"ahead", {"behind", "remover", "last"}, {"behind", "remover", "last"}},
        {"behind", {"behind", "remover", "ahead", "last"}, {"remover", "ahead", "last"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.removed);
        // Each case gets its own notification name and so starts with a fresh observer list.
        const QString n = uniqueName(c.removed);
        log.clear();
        std::map<QString, RecordingMediator *> byTag;
        for (auto [tag, priority] : {std::pair{"behind", 0}, {"remover", 1}, {"ahead", 2}, {"last", 3}})
            byTag[tag] = reg(tag, priority, n);
        RecordingMediator *victim = byTag[c.removed];
        byTag["remover"]->onHandle([victim](INotification *) {
            Facade::getInstance()->removeMediator(victim->getMediatorName());
        });

        send(n);
        EXPECT_EQ(log, c.firstDelivery);
        log.clear();
        byTag["remover"]->onHandle(nullptr);
        send(n);
        EXPECT_EQ(log, c.secondDelivery);

        // Mediator names repeat in the next case, so this round's must be gone before the same
        // names are registered again. The victim is already removed, and a second removal does
        // nothing.
        for (auto &entry : byTag)
            Facade::getInstance()->removeMediator(entry.second->getMediatorName());
    }
}

// Observes the sweep from outside through the sizes removeMediator prints, as the list itself is
// private to the view.
TEST_F(Delivery, BlankEntriesAreErasedByTheNextDelivery)
{
    const QString n = uniqueName("n");
    RecordingMediator *a = reg("a", 0, n);
    RecordingMediator *b = reg("b", 1, n);

    // removeMediator writes the list's size before and after blanking.
    static QStringList sizes;
    sizes.clear();
    auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
        // Trimmed so that spacing added by qDebug does not affect the comparison.
        sizes.append(msg.trimmed());
    });
    Facade::getInstance()->removeMediator(a->getMediatorName());
    send(n); // erases a's blank entry
    Facade::getInstance()->removeMediator(b->getMediatorName());
    // Restored before the checks, so that later messages do not go into sizes.
    qInstallMessageHandler(previous);

    // Removing a prints 2 and 2, since its blank entry stays. The send erases that entry, so
    // removing b prints 1 and 1.
    EXPECT_EQ(sizes, (QStringList{"2", "2", "1", "1"}));
    EXPECT_EQ(log, QStringList{"b"});
}

// The starter at 5 registers three mediators from its handler. Only higher, at 6, lands behind it
// in the list and is reached; equal goes in front of the starter as the newest at 5, and lower
// goes in at 4.
TEST_F(Delivery, MediatorRegisteredDuringDeliveryIsCalledOnlyWhenItsPlaceLiesAhead)
{
    const QString n = uniqueName("n");
    RecordingMediator *starter = reg("starter", 5, n);
    RecordingMediator *higher = add("higher", 6, n);
    RecordingMediator *equal = add("equal", 5, n);
    RecordingMediator *lower = add("lower", 4, n);
    starter->onHandle([&](INotification *) {
        // Registers on the first call only; a repeat would add no subscriptions but would put the
        // mediators into registered twice.
        if (starter->calls > 1)
            return;
        for (RecordingMediator *m : {higher, equal, lower}) {
            Facade::getInstance()->registerMediator(m);
            registered.push_back(m);
        }
    });

    send(n);
    EXPECT_EQ(log, (QStringList{"starter", "higher"}));

    log.clear();
    send(n);
    // The next delivery starts at the head of the list and so meets all four.
    EXPECT_EQ(log, (QStringList{"lower", "equal", "starter", "higher"}));
}

// Sending is synchronous: inner1 and inner2 run inside the sender's handler, before the outer walk
// moves on to after.
TEST_F(Delivery, NotificationSentFromAHandlerIsDeliveredCompletelyFirst)
{
    const QString outer = uniqueName("outer");
    const QString inner = uniqueName("inner");
    RecordingMediator *sender = reg("sender", 0, outer);
    reg("after", 1, outer);
    reg("inner1", 0, inner);
    reg("inner2", 1, inner);
    sender->onHandle([&](INotification *) { send(inner); });

    send(outer);
    EXPECT_EQ(log, (QStringList{"sender", "inner1", "inner2", "after"}));
}

// b removes itself and then sends the same name while the outer walk still stands on its entry.
// Erasing that entry in the nested walk would leave the outer iterator dangling.
TEST_F(Delivery, NestedDeliveryOfTheSameNameAfterSelfRemovalKeepsTheOuterWalkIntact)
{
    const QString n = uniqueName("n");
    reg("a", 0, n);
    RecordingMediator *b = reg("b", 1, n);
    reg("c", 2, n);
    bool nested = false;
    b->onHandle([&](INotification *) {
        Facade::getInstance()->removeMediator(b->getMediatorName());
        if (!nested) {
            nested = true;
            send(n); // must skip b's blank entry without erasing it under the outer walk
        }
    });

    send(n);
    // The outer walk logs a and b, the nested one a and c, and the resumed outer walk the final c.
    EXPECT_EQ(log, (QStringList{"a", "b", "a", "c", "c"}));

    log.clear();
    send(n);
    // This delivery is outermost again, so it erases b's blank entry on its way from a to c.
    EXPECT_EQ(log, (QStringList{"a", "c"}));
}

// Changes the list on both sides of a suspended outer walk: the entry it stands on is blanked and
// a new one is added at the end.
TEST_F(Delivery, ObserversRemovedAndAddedInANestedDeliveryOfTheSameName)
{
    const QString n = uniqueName("n");
    RecordingMediator *a = reg("a", 0, n);
    RecordingMediator *b = reg("b", 1, n);
    reg("c", 2, n);
    RecordingMediator *d = add("d", 3, n);
    int depth = 0;
    a->onHandle([&](INotification *) {
        // The first call alone sends again; without the depth check a would recurse without end.
        if (depth++ == 0) {
            send(n); // nested: a, b (removes a, adds d), c, d
        }
    });
    b->onHandle([&](INotification *) {
        // b is called twice, in the nested and in the outer walk, but makes its changes only in
        // the nested one.
        if (b->calls == 1) {
            Facade::getInstance()->removeMediator(a->getMediatorName());
            Facade::getInstance()->registerMediator(d);
            registered.push_back(d);
        }
    });

    send(n);
    // Outer walk resumes after a: b, c and the d added by the nested delivery.
    EXPECT_EQ(log, (QStringList{"a", "a", "b", "c", "d", "b", "c", "d"}));
}

// The body must arrive as the same pointer, not a copy. The type check also proves that a delivery
// took place, since lastType starts as a non-empty marker.
TEST_F(Delivery, BodyIsHandedThroughUnchangedAndTypeIsEmpty)
{
    const QString n = uniqueName("n");
    RecordingMediator *m = reg("m", 0, n);
    int body = 42;
    send(n, &body);
    EXPECT_EQ(m->lastBody, &body);
    EXPECT_TRUE(m->lastType.isEmpty());

    // A null body is still delivered, so the call count rises to 2.
    send(n, nullptr);
    EXPECT_EQ(m->lastBody, nullptr);
    EXPECT_EQ(m->calls, 2);

    send(uniqueName("nobody"), &body); // delivered to nobody, no effect
    EXPECT_EQ(m->calls, 2);
}

} // namespace
