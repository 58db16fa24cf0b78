// Commands subscribed by the controller, and macro commands.
#include <pulsekit/facade.h>
#include <pulsekit/macrocommand.h>

#include "recorders.h"

namespace {

// Two sends must give two runs: a subscription is not used up by a delivery.
TEST(Commands, RegisteredCommandRunsOnEveryNotificationOfItsName)
{
    Facade *f = Facade::getInstance();
    const QString n = uniqueName("n");
    QStringList log;
    RecordingCommand command(&log, "cmd");
    f->registerCommand(n, &command);
    EXPECT_TRUE(f->hasCommand(n));

    f->sendNotification(n, nullptr);
    f->sendNotification(n, nullptr);
    EXPECT_EQ(log, (QStringList{"cmd", "cmd"}));
    // The registry outlives the test and holds a pointer to this local command, so it must be
    // removed before the test returns.
    f->removeCommand(n);
}

// Commands join at priority 0 and follow the same ordering rule as mediators.
TEST(Commands, CommandAndMediatorAtPriorityZeroRunNewestFirst)
{
    Facade *f = Facade::getInstance();
    const QString n = uniqueName("n");
    QStringList log;
    RecordingCommand command(&log, "cmd");
    RecordingMediator before(uniqueName("before"), &log, "before");
    RecordingMediator after(uniqueName("after"), &log, "after");
    RecordingMediator negative(uniqueName("neg"), &log, "neg");
    before.interest(n, 0);
    after.interest(n, 0);
    negative.interest(n, -1);

    f->registerMediator(&before);
    f->registerCommand(n, &command);
    f->registerMediator(&after);
    f->registerMediator(&negative);
    f->sendNotification(n, nullptr);
    // The mediator at -1 leads. The other three share 0 and run in reverse order of registration:
    // after, cmd, before.
    EXPECT_EQ(log, (QStringList{"neg", "after", "cmd", "before"}));

    f->removeCommand(n);
    for (auto *m : {&before, &after, &negative})
        f->removeMediator(m->getMediatorName());
}

// Checks that removal clears both the name and the view's entry: a leftover entry would still
// point to the deleted first command.
TEST(Commands, RemovedCommandIsForgottenAndNoLongerRuns)
{
    Facade *f = Facade::getInstance();
    const QString n = uniqueName("n");
    QStringList log;
    auto first = std::make_unique<RecordingCommand>(&log, "first");
    f->registerCommand(n, first.get());
    f->removeCommand(n);
    EXPECT_FALSE(f->hasCommand(n));
    first.reset(); // its owner may delete it once removed

    RecordingCommand second(&log, "second");
    // Accepted because the name was freed; while the first command held it, this call would have
    // been ignored.
    f->registerCommand(n, &second);
    f->sendNotification(n, nullptr);
    EXPECT_EQ(log, QStringList{"second"});
    f->removeCommand(n);
}

// The command's entry is blanked while the walk stands on it, and the walk must still reach the
// mediator behind it.
TEST(Commands, CommandRemovingItselfDuringDelivery)
{
    Facade *f = Facade::getInstance();
    const QString n = uniqueName("n");
    QStringList log;
    RecordingCommand command(&log, "cmd");
    RecordingMediator later(uniqueName("later"), &log, "later");
    later.interest(n, 1);
    command.hook = [&] { f->removeCommand(n); };
    f->registerCommand(n, &command);
    f->registerMediator(&later);

    f->sendNotification(n, nullptr);
    f->sendNotification(n, nullptr);
    // The first send logs cmd and later, the second just later.
    EXPECT_EQ(log, (QStringList{"cmd", "later", "later"}));
    f->removeMediator(later.getMediatorName());
}

// Makes the protected addSubCommand callable from the tests.
class Macro : public MacroCommand
{
public:
    void add(ICommand *command) { addSubCommand(command); }
};

// Covers an empty macro, a null entry, a null notification and delivery through the facade, then
// checks that the macro's destruction leaves its sub-commands usable.
TEST(Commands, MacroRunsSubCommandsInOrderWithTheSameNotification)
{
    QStringList log;
    RecordingCommand one(&log, "1"), two(&log, "2"), three(&log, "3");
    int body = 7;
    {
        Macro macro;
        macro.excute(nullptr); // empty: nothing happens
        EXPECT_TRUE(log.isEmpty());

        macro.add(&one);
        // The null entry is stored but skipped, so the log below shows three runs for four
        // entries.
        macro.add(nullptr);
        macro.add(&two);
        macro.add(&three);

        macro.excute(nullptr);
        EXPECT_EQ(log, (QStringList{"1", "2", "3"}));
        EXPECT_EQ(two.notifications.at(0), nullptr);

        // Through the facade: every sub-command sees the delivered notification.
        const QString n = uniqueName("n");
        Facade::getInstance()->registerCommand(n, &macro);
        Facade::getInstance()->sendNotification(n, &body);
        // Must come before the ASSERT, which can leave the test early, and before the macro goes
        // out of scope.
        Facade::getInstance()->removeCommand(n);
        // One notification from the direct call with null and one from the facade, so index 1 is
        // the delivered one.
        ASSERT_EQ(three.notifications.size(), 2);
        EXPECT_EQ(three.bodies.at(1), &body);
        // Compares addresses only; the notification no longer exists here.
        EXPECT_EQ(one.notifications.at(1), three.notifications.at(1));
    }
    // The macro is gone; its sub-commands are not.
    log.clear();
    one.excute(nullptr);
    EXPECT_EQ(log, QStringList{"1"});
}

// The macro fixes its count at the start: with one entry, the appended second one is not reached
// in the same pass.
TEST(Commands, SubCommandAddedWhileTheMacroRunsWaitsForTheNextPass)
{
    QStringList log;
    Macro macro;
    RecordingCommand adder(&log, "adder"), late(&log, "late");
    adder.hook = [&] { macro.add(&late); };
    macro.add(&adder);

    macro.excute(nullptr);
    EXPECT_EQ(log, QStringList{"adder"});
    log.clear();
    // Without this the second pass would append late again, and the copy made below would run it
    // twice.
    adder.hook = nullptr;
    macro.excute(nullptr);
    EXPECT_EQ(log, (QStringList{"adder", "late"}));

    // A copy refers to the same sub-commands.
    Macro copy(macro);
    log.clear();
    copy.excute(nullptr);
    // The copy has its own list but the same pointers, so its runs land in the same log.
    EXPECT_EQ(log, (QStringList{"adder", "late"}));
}

} // namespace
