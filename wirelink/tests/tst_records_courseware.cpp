// The courseware records' initial values and their copies, which are independent of their source.
//
// Also built with AddressSanitizer (wirelink/fuzz, the clang build).
#include <wirelink/coursewareexercise.h>
#include <wirelink/coursewareinfo.h>
#include <wirelink/getmediainfo.h>
#include <wirelink/getpptinfo.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests that the courseware records behave as plain values. configuration() builds a sample tree
// on the heap: a configuration holds coursewares, a courseware holds pages, a page holds
// questions. The first test pins what a fresh record contains. The other two copy, assign or move
// a record, change or destroy one side, and read the other side afterwards, so data shared by
// mistake shows as a wrong value or a read of freed memory.
std::unique_ptr<getCoursewareInfo> configuration()
{
    coursewareQuestion question;
    question.right_answer = QStringList{QStringLiteral("A"), QStringLiteral("C")};
    question.question_type = QStringLiteral("multiple");
    question.submit_type = 4;
    coursewarePageInfo page;
    page.page_name = QStringLiteral("quiz-1");
    page.question_count = 1;
    page.has_question = true;
    page.questions = {question};
    coursewareInfo courseware;
    courseware.courseware_id = QStringLiteral("cw-71");
    courseware.base_url = QStringLiteral("https://courseware.classroom.local/reactive/cw-71/");
    // An untouched page goes first, so the filled one sits at index 1. The copy tests index by
    // this order, and page 0 lets them check that a default value survives copying.
    courseware.pages = {coursewarePageInfo(), page};
    auto config = std::make_unique<getCoursewareInfo>();
    config->coursewares = {courseware};
    return config;
}

} // namespace

TEST(CoursewareRecords, StartWithTheirInitialValues)
{
    const coursewarePageInfo page;
    // The default is not zero, so a record cleared to zeros would fail here.
    EXPECT_EQ(page.question_count, -2);
    EXPECT_FALSE(page.has_question);
    const coursewareInfo courseware;
    EXPECT_EQ(courseware.version_number, 1);
    EXPECT_EQ(courseware.extra1, 1);
    EXPECT_EQ(courseware.extra2, 0);
    EXPECT_EQ(courseware.aspect_ratio, 0.0f);
    const CoursewareExerciseAnalysis analysis;
    EXPECT_EQ(analysis.extra_count, 0);
    const video item;
    EXPECT_TRUE(item.video_extra.isEmpty());
    EXPECT_EQ(item.thumb_num, 0);
}

TEST(CoursewareRecords, ACopyOfTheConfigurationIsIndependentOfItsSource)
{
    std::unique_ptr<getCoursewareInfo> source = configuration();
    getCoursewareInfo copy(*source);
    // The write passes through four nested containers. Each non-const [] must detach its level
    // from the source; sharing at one level would turn the source's "A" into "B".
    copy.coursewares[0].pages[1].questions[0].right_answer[0] = QStringLiteral("B");
    copy.coursewares[0].pages[1].page_name = QStringLiteral("changed");
    copy.coursewares[0].pages.append(coursewarePageInfo());
    const coursewareQuestion &kept = source->coursewares.at(0).pages.at(1).questions.at(0);
    EXPECT_EQ(kept.right_answer, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(source->coursewares.at(0).pages.at(1).page_name, QStringLiteral("quiz-1"));
    EXPECT_EQ(source->coursewares.at(0).pages.size(), 2);

    // An assigned copy outlives its source.
    getCoursewareInfo assigned;
    // The target already exists, so this runs the assignment operator and not the copy constructor
    // used above.
    assigned = *source;
    source.reset();
    ASSERT_EQ(assigned.coursewares.size(), 1);
    EXPECT_EQ(assigned.coursewares.at(0).pages.at(1).questions.at(0).question_type, QStringLiteral("multiple"));
    EXPECT_EQ(assigned.coursewares.at(0).pages.at(0).question_count, -2);
}

TEST(CoursewareRecords, TheRoomsCoursewareAndExercisesCopyByValue)
{
    auto info = std::make_unique<getPptInfo>();
    ppt entry;
    entry.ppt_id = QStringLiteral("ppt-501");
    entry.page_count = 15;
    info->ppts = {entry};
    const getPptInfo copy(*info);
    info.reset();
    EXPECT_EQ(copy.ppts.at(0).ppt_id, QStringLiteral("ppt-501"));

    auto status = std::make_unique<CoursewareExerciseStatus>();
    status->exercises = {{QStringLiteral("cwe-1"), QStringLiteral("cw-71"), 2, 60, 1765000000123ull}};
    // The moved-from record is destroyed next, so the new one must hold the exercise itself.
    CoursewareExerciseStatus moved(std::move(*status));
    status.reset();
    ASSERT_EQ(moved.exercises.size(), 1);
    EXPECT_EQ(moved.exercises.at(0).start_time, 1765000000123ull);
}
