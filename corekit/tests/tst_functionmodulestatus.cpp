// The module status table: single modules, the two groups, the busy names and the report of each update.
#include <corekit/functionmodulestatus.h>

#include "testsupport.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Module = FunctionModuleStatus::FuncModuleName;
using testsupport::parseObject;

namespace {

// The values 1 to 20 are cast straight to the enum, so a module added after 20 is not covered
// until this bound and the group ranges below are extended.
QList<Module> allModules()
{
    QList<Module> modules;
    for (int i = 1; i <= 20; ++i)
        modules.append(Module(i));
    return modules;
}

} // namespace

TEST(ModuleStatus, FreshTableIsIdle)
{
    FunctionModuleStatus table;
    for (Module m : allModules())
        EXPECT_FALSE(table.isSomeModuleInOpring(m)) << m;
    EXPECT_FALSE(table.isInteractiveModuleInOpring());
    EXPECT_FALSE(table.isQuestionBankPushing());
    // An empty set excepts nothing, so this asks whether any module at all is busy.
    EXPECT_FALSE(table.isStillInOpringExceptSomeModules({}));
    EXPECT_TRUE(table.isAllNotInOpring());
    EXPECT_TRUE(table.getAllInOperatingModules().isEmpty());
}

// Each module alone: 1 to 15 are interactive, 17 and 18 question-bank pushing, 16, 19 and 20 neither.
TEST(ModuleStatus, GroupsOfEachModule)
{
    for (Module m : allModules()) {
        // A new table for each module, so that a module marked busy in an earlier round cannot
        // influence the group answers.
        FunctionModuleStatus table;
        table.updateStatus(m, true);
        // Worked out from the numbers rather than from the table, so moving a module to another
        // position in the enum can fail this check.
        const bool interactive = m >= 1 && m <= 15;
        const bool pushing = m == FunctionModuleStatus::PushingQuestion || m == FunctionModuleStatus::PushingNoBook;
        EXPECT_TRUE(table.isSomeModuleInOpring(m)) << m;
        EXPECT_EQ(table.isInteractiveModuleInOpring(), interactive) << m;
        EXPECT_EQ(table.isQuestionBankPushing(), pushing) << m;
        EXPECT_FALSE(table.isAllNotInOpring()) << m;
        EXPECT_TRUE(table.isStillInOpringExceptSomeModules({})) << m;
        // The same question with the busy module excepted: nothing else is running, so the answer
        // turns to false.
        EXPECT_FALSE(table.isStillInOpringExceptSomeModules({m})) << m;
        EXPECT_EQ(table.getAllInOperatingModules().size(), 1) << m;
    }
}

TEST(ModuleStatus, QuestionBankAndTheOthers)
{
    FunctionModuleStatus table;
    table.updateStatus(FunctionModuleStatus::PushingQuestion, true);
    EXPECT_TRUE(table.isQuestionBankPushing());
    EXPECT_FALSE(table.isInteractiveModuleInOpring());
    // Excepting both pushing modules asks whether something other than the question bank is busy.
    // PushingNoBook is idle here, which does no harm in the set.
    const QSet<Module> ownModules{FunctionModuleStatus::PushingQuestion, FunctionModuleStatus::PushingNoBook};
    EXPECT_FALSE(table.isStillInOpringExceptSomeModules(ownModules));

    table.updateStatus(FunctionModuleStatus::Timer, true);
    // Timer is outside the excepted set and belongs to the interactive group, so it turns both
    // this answer and the next one to true.
    EXPECT_TRUE(table.isStillInOpringExceptSomeModules(ownModules));
    EXPECT_TRUE(table.isInteractiveModuleInOpring());

    QStringList busy = table.getAllInOperatingModules();
    // Sorted first, so that the test does not depend on the order in which the table lists its
    // busy modules.
    busy.sort();
    EXPECT_EQ(busy, (QStringList{QStringLiteral("PushingQuestion"), QStringLiteral("Timer")}));

    // An entry marked false stays in the table but counts as idle.
    table.updateStatus(FunctionModuleStatus::Timer, false);
    table.updateStatus(FunctionModuleStatus::PushingQuestion, false);
    EXPECT_TRUE(table.isAllNotInOpring());
    EXPECT_FALSE(table.isQuestionBankPushing());
    EXPECT_TRUE(table.getAllInOperatingModules().isEmpty());

    // Marked busy just before the clearing, as the table was already idle and clearing it would
    // otherwise prove nothing.
    table.updateStatus(FunctionModuleStatus::GroupPk, true);
    table.clearAllStatus();
    EXPECT_TRUE(table.isAllNotInOpring());
    EXPECT_FALSE(table.isSomeModuleInOpring(FunctionModuleStatus::GroupPk));
    EXPECT_TRUE(table.getAllInOperatingModules().isEmpty());
}

TEST(ModuleStatus, DisplayNames)
{
    FunctionModuleStatus table;
    table.getAllInOperatingModules(); // fills the name table
    const std::pair<Module, const char *> cases[] = {
        {FunctionModuleStatus::Timer, "Timer"},
        {FunctionModuleStatus::Lianmai, "Lianmai"},
        {FunctionModuleStatus::PushingCoursewareQuestionInGreenScreen, "PushingCoursewareQuestionInGreenScreen"},
        {FunctionModuleStatus::QuestionBankShow, "QuestionBankShow"},
        {FunctionModuleStatus::PushingInterPptQuestionStatic, "PushingInterPptQuestionStatic"},
        {FunctionModuleStatus::GroupPk, "GroupPk"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table.convertModuleName(c.first), QString::fromLatin1(c.second));
    // 21 lies just past the last module; a number without a name gives an empty text.
    EXPECT_EQ(table.convertModuleName(Module(21)), QString());
}

TEST(ModuleStatus, UpdateWritesOneActionRecord)
{
    FunctionModuleStatus table;
    // Called for its side effect of filling the name table. Without it, moduleType could be empty
    // when this test runs alone, as the last test shows.
    table.getAllInOperatingModules();
    testsupport::recordsWrittenBy([] {}); // let the records of earlier updates land first
    // The update runs inside the call, which returns the records written meanwhile; exactly one is
    // expected.
    const QStringList texts = testsupport::recordsWrittenBy([&] {
        table.updateStatus(FunctionModuleStatus::LuckyDraw, true);
    });
    ASSERT_EQ(texts.size(), 1);
    const QJsonObject record = parseObject(texts.first());
    EXPECT_EQ(record.value("category").toString(), QStringLiteral("ACTION"));
    // The whole object is compared, so an additional field in the record fails the test as well as
    // a missing one.
    EXPECT_EQ(record.value("content").toObject(),
              (QJsonObject{{"function", "FunctionModuleStatus::updateStatus"},
                           {"actionname", "updateModuleStatus"},
                           {"moduleType", "LuckyDraw"},
                           {"bOperating", true}}));
}

// The name table is process-wide, so a fresh process shows the record before it is filled.
TEST(ModuleStatus, RecordBeforeTheNameTableHasAnEmptyModuleType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The child works in the temporary folder, so the database read below holds the records of
    // this run alone.
    const QJsonObject r = testsupport::childResult(dir.path(), {QStringLiteral("module-report")});
    EXPECT_EQ(r.value("busy").toString(), QStringLiteral("Timer"));

    const QList<testsupport::Row> rows = testsupport::readRows(dir.path() + QStringLiteral("/log.db"));
    // Two updates are expected: the first marks a module busy before the names are filled, the
    // second marks Timer idle afterwards.
    ASSERT_EQ(rows.size(), 2);
    // The row's text is itself a JSON record; the fields of the update are one level down, under
    // "content".
    const QJsonObject first = parseObject(rows.at(0).content).value("content").toObject();
    const QJsonObject second = parseObject(rows.at(1).content).value("content").toObject();
    EXPECT_EQ(first.value("moduleType").toString(), QString());
    // toString() also returns an empty text for a missing field, so the field's presence needs a
    // check of its own.
    EXPECT_TRUE(first.contains("moduleType"));
    EXPECT_EQ(first.value("bOperating").toBool(), true);
    EXPECT_EQ(second.value("moduleType").toString(), QStringLiteral("Timer"));
    EXPECT_EQ(second.value("bOperating").toBool(false), false);
}
