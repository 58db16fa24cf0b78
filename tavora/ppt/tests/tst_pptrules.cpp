// The courseware mediator's pure rules from tables: steps and pages at both ends, the whiteboards'
// range, clamping, question pages and the turn decision of web courseware.
#include "pptrules.h"

#include <Qt>

#include <gtest/gtest.h>

using pptrules::PageTurn;

namespace pptrules {

// Found by the failure messages through the argument's namespace.
void PrintTo(const PageTurn &turn, std::ostream *os)
{
    static const char *const kinds[] = {"none", "page", "step of"};
    *os << kinds[turn.kind] << " " << turn.page << "/" << turn.step;
}

} // namespace pptrules

namespace {

coursewareInfo courseware(const QVector<QPair<int, bool>> &pages)
{
    coursewareInfo info;
    info.courseware_id = QStringLiteral("cw");
    info.page_count = pages.size();
    for (const auto &page : pages) {
        coursewarePageInfo entry;
        entry.question_count = page.first;
        entry.has_question = page.second;
        for (int i = 0; i < page.first; ++i) {
            coursewareQuestion question;
            question.question_type = QStringLiteral("type-%1").arg(i + 1);
            entry.questions.append(question);
        }
        info.pages.append(entry);
    }
    return info;
}

} // namespace

TEST(PptRules, NextAndPreviousOfImageCourseware)
{
    struct Case
    {
        int page, step, stepCount, pageCount;
        PageTurn next, previous;
    };
    const Case cases[] = {
        // Page 3 of 5 at step 2 of 2: the next page at step 0.
        {3, 2, 2, 5, {PageTurn::Page, 4, 0}, {PageTurn::Page, 3, 1}},
        {3, 0, 2, 5, {PageTurn::Page, 3, 1}, {PageTurn::StepOf, 2, 0}},
        {3, 1, 2, 5, {PageTurn::Page, 3, 2}, {PageTurn::Page, 3, 0}},
        // The last step of the last page: nothing next.
        {5, 2, 2, 5, {}, {PageTurn::Page, 5, 1}},
        // Page 1 at step 0: the step of page 1 itself.
        {1, 0, 0, 5, {PageTurn::Page, 2, 0}, {PageTurn::StepOf, 1, 0}},
        {1, 0, 0, 1, {}, {PageTurn::StepOf, 1, 0}},
        // A step count not known yet (0) turns pages.
        {2, 0, 0, 5, {PageTurn::Page, 3, 0}, {PageTurn::StepOf, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " step " << c.step << " of " << c.stepCount);
        EXPECT_EQ(pptrules::nextTurn(c.page, c.step, c.stepCount, c.pageCount), c.next);
        EXPECT_EQ(pptrules::previousTurn(c.page, c.step), c.previous);
    }
}

TEST(PptRules, WhiteboardsAndPagesStayInTheirRange)
{
    const QVector<QPair<int, int>> next{{1, 2}, {49, 50}, {50, 50}};
    for (const auto &c : next)
        EXPECT_EQ(pptrules::nextBoard(c.first), c.second) << c.first;
    const QVector<QPair<int, int>> previous{{50, 49}, {2, 1}, {1, 1}};
    for (const auto &c : previous)
        EXPECT_EQ(pptrules::previousBoard(c.first), c.second) << c.first;
    // A typed board number has no lower bound.
    const QVector<QPair<int, int>> typed{{7, 7}, {80, 50}, {50, 50}, {0, 0}, {-3, -3}};
    for (const auto &c : typed)
        EXPECT_EQ(pptrules::typedBoard(c.first), c.second) << c.first;

    struct Clamp
    {
        int page, count, expected;
    };
    const Clamp clamps[] = {{0, 12, 1}, {-4, 12, 1}, {30, 12, 12}, {99, 12, 12}, {7, 12, 7}, {5, 0, 0}, {1, 1, 1}};
    for (const Clamp &c : clamps)
        EXPECT_EQ(pptrules::clampPage(c.page, c.count), c.expected) << c.page << " of " << c.count;
}

TEST(PptRules, QuestionsOfInteractivePages)
{
    const coursewareInfo info = courseware({{0, false}, {2, true}, {1, true}, {0, true}, {3, false}});
    struct Case
    {
        int page;
        bool hasQuestion;
        int count;
    };
    // Pages outside the list (0, 6) have no entry and no questions.
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, true, 2}, {3, true, 1}, {4, true, 0}, {5, false, 3},
                          {6, false, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(pptrules::pageHasQuestion(info, c.page), c.hasQuestion) << c.page;
        EXPECT_EQ(pptrules::questionCount(info, c.page), c.count) << c.page;
        EXPECT_EQ(pptrules::pageEntry(info, c.page) != nullptr, c.page >= 1 && c.page <= 5) << c.page;
    }
    // A page with the flag and no question record is no question page; nor one with records
    // and no flag.
    const QMap<int, QString> pages{{2, QStringLiteral("type-1")}, {3, QStringLiteral("type-1")}};
    EXPECT_EQ(pptrules::questionPages(info), pages);

    coursewareInfo unfilled = courseware({{0, true}});
    unfilled.pages[0].question_count = -2;
    EXPECT_EQ(pptrules::questionCount(unfilled, 1), 0) << "a count not filled in is none";
}

TEST(PptRules, TheTurnOfAWebCoursewarePage)
{
    using pptrules::WebTurn;
    struct Case
    {
        bool begun, hasQuestion, exercising, published;
        WebTurn turn;
    };
    const Case cases[] = {
        {false, true, true, false, WebTurn::Turn}, // before the class: no question check
        {true, false, true, false, WebTurn::Turn},
        {true, true, false, false, WebTurn::Confirm},
        {true, true, false, true, WebTurn::Turn},
        {true, true, true, true, WebTurn::Blocked},
        {true, true, true, false, WebTurn::Blocked},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pptrules::webTurn(c.begun, c.hasQuestion, c.exercising, c.published), c.turn)
            << c.begun << c.hasQuestion << c.exercising << c.published;

    const QMap<QString, QVector<int>> published{{QStringLiteral("cw-71"), {2, 5}}};
    EXPECT_TRUE(pptrules::isPublished(published, QStringLiteral("cw-71"), 5));
    EXPECT_FALSE(pptrules::isPublished(published, QStringLiteral("cw-71"), 3));
    EXPECT_FALSE(pptrules::isPublished(published, QStringLiteral("cw-72"), 2));
}

TEST(PptRules, KeyNames)
{
    EXPECT_EQ(pptrules::keyName(Qt::Key_Left), QStringLiteral("Key_Left"));
    EXPECT_EQ(pptrules::keyName(Qt::Key_Right), QStringLiteral("Key_Right"));
    for (int key : {int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Space), 0})
        EXPECT_TRUE(pptrules::keyName(key).isEmpty()) << key;
}
