// The interactive courseware's rules from tables: the report page's address, the hosts it may be
// loaded from and whose pages speak for it, a page's entry and its question page, the centred
// dialog, and the pop-up entries the other dialogs switch.
#include "interactiverules.h"

#include <wirelink/coursewareinfo.h>

#include <gtest/gtest.h>

using namespace interactiverules;

// Each row is compared as one whole string, so the order of the query parameters and the fixed
// values between them are held as well as the filled-in ones. The domain goes in as given, with
// "/?" put straight after it.
TEST(InteractiveRules, TheReportAddressFillsItsTemplateAsItStands)
{
    struct Case
    {
        const char *domain;
        quint64 windowId;
        const char *token;
        const char *exerciseId;
        int questions;
        const char *address;
    };
    const Case cases[] = {
        {"https://report.example/js", 4194307, "tok-1", "cwe-3", 3,
         "https://report.example/js/?html_name=assistant_report&user_type=3&page_type=3&window_id=4194307"
         "&token=tok-1&courseware_exercise_id=cwe-3&questions_count=3"},
        // No ini value: the address starts with the path.
        {"", 12, "t", "cwe-1", 0,
         "/?html_name=assistant_report&user_type=3&page_type=3&window_id=12&token=t&courseware_exercise_id=cwe-1"
         "&questions_count=0"},
        // No running exercise: the id is empty.
        {"https://h", 7, "t", "", 2,
         "https://h/?html_name=assistant_report&user_type=3&page_type=3&window_id=7&token=t&courseware_exercise_id="
         "&questions_count=2"},
        // A "%1" in a text stays a text: no later value is put into it.
        {"https://h", 7, "a%7b", "%2", 1,
         "https://h/?html_name=assistant_report&user_type=3&page_type=3&window_id=7&token=a%7b"
         "&courseware_exercise_id=%2&questions_count=1"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reportPageAddress(QString::fromLatin1(c.domain), c.windowId, QString::fromLatin1(c.token),
                                    QString::fromLatin1(c.exerciseId), c.questions),
                  QString::fromLatin1(c.address))
            << c.domain;
    }
}

TEST(InteractiveRules, OnlyHttpsWithAHostCarriesTheToken)
{
    const QPair<const char *, bool> cases[] = {
        {"https://127.0.0.1:4433/js-pc/?token=t", true},
        {"HTTPS://Report.Example/?x=1", true},
        {"http://127.0.0.1:4433/js-pc/?token=t", false},
        {"/?html_name=assistant_report&token=t", false},
        {"https:///?token=t", false},
        {"file:///tmp/report.html?token=t", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSecureAddress(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(InteractiveRules, APageSpeaksForTheReportOnlyFromTheReportHost)
{
    const QString domain = QStringLiteral("https://127.0.0.1:4433/js-pc");
    const QPair<const char *, bool> cases[] = {
        {"https://127.0.0.1:4433/js-pc/?html_name=assistant_report", true},
        {"https://127.0.0.1:4433/elsewhere", true}, // the same host, any of its pages
        {"https://127.0.0.1:4434/js-pc/", false},   // another port: the courseware hosts
        {"http://127.0.0.1:4433/js-pc/", false},
        {"https://localhost:4433/js-pc/", false},
        {"file:///tmp/report.html", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOfReportHost(QString::fromLatin1(c.first), domain), c.second) << c.first;
    EXPECT_TRUE(isOfReportHost(QStringLiteral("https://h.example/x"), QStringLiteral("https://h.example")))
        << "the default port on both sides";
    EXPECT_FALSE(isOfReportHost(QStringLiteral("https://127.0.0.1:4433/js-pc/"), QString()))
        << "no report host, nobody";
}

// Page numbers count from 1 and the list from 0: page 1 is pages[0] and page 3 is pages[2].
// Numbers 0 and 4 fall outside the three entries and give null, as does page 1 of an empty
// courseware, so a caller has to check before using the entry.
TEST(InteractiveRules, APageNumberNamesAnEntryOnlyInsideThePageList)
{
    coursewareInfo courseware;
    for (const char *name : {"intro", "quiz-1", "summary"}) {
        coursewarePageInfo page;
        page.page_name = QString::fromLatin1(name);
        courseware.pages.append(page);
    }
    EXPECT_EQ(pageEntry(courseware, 0), nullptr);
    EXPECT_EQ(pageEntry(courseware, 1)->page_name, QStringLiteral("intro"));
    EXPECT_EQ(pageEntry(courseware, 3)->page_name, QStringLiteral("summary"));
    EXPECT_EQ(pageEntry(courseware, 4), nullptr);
    EXPECT_EQ(pageEntry(coursewareInfo(), 1), nullptr);
}

// The base brings its own closing slash; none is added. The folder name is percent-encoded,
// because a bare slash would leave the base's folder, a question mark would start a query and a
// hash a fragment.
TEST(InteractiveRules, AQuestionPageIsTheBaseThePagesFolderAndIndexHtml)
{
    EXPECT_EQ(questionPageAddress(QStringLiteral("https://h/reactive/cw-71/"), QStringLiteral("quiz-1")),
              QStringLiteral("https://h/reactive/cw-71/quiz-1/index.html"));
    // A folder name from the server stays one segment.
    EXPECT_EQ(questionPageAddress(QStringLiteral("https://h/r/"), QStringLiteral("../x?y#z")),
              QStringLiteral("https://h/r/..%2Fx%3Fy%23z/index.html"));
}

// The offset is half of what the area has more than the dialog: 1920 - 1200 = 720 gives 360, and
// 1040 - 700 = 340 gives 170.
TEST(InteractiveRules, TheDialogIsCentredWithTruncatedHalves)
{
    EXPECT_EQ(centredTopLeft(QRect(0, 0, 1920, 1040), QSize(1200, 700)), QPoint(360, 170));
    // The area's own origin is added: (1281 - 1200) / 2 = 40.5 is cut to 40, and 1920 + 40 = 1960;
    // (1025 - 700) / 2 = 162.5 is cut to 162.
    EXPECT_EQ(centredTopLeft(QRect(1920, 0, 1281, 1025), QSize(1200, 700)), QPoint(1960, 162));
    EXPECT_EQ(centredTopLeft(QRect(0, 0, 1000, 600), QSize(1200, 700)), QPoint(-100, -50));
    // A negative half is cut toward zero as well. Rounding down would give -101 and -51 here.
    EXPECT_EQ(centredTopLeft(QRect(0, 0, 999, 599), QSize(1200, 700)), QPoint(-100, -50)) << "-100.5 and -50.5";
}

// A name ending in _show switches the entries off, and its _hide partner switches them on again.
TEST(InteractiveRules, TheOtherDialogsSwitchTheEntriesCoStreamingOnlyWithPhoneticAndReading)
{
    struct Case
    {
        const char *name;
        bool enabled;
        // Whether the switch takes in the co-streaming entry too. Both Lianmai names leave it out.
        bool coStreaming;
    };
    const Case cases[] = {
        {"OpenPhoneticQuesDlg_show", false, true}, {"phoneticQuestion_show", false, true},
        {"ReadingQuestionReleaseDlg_show", false, true}, {"OpenPhoneticQuesDlg_hide", true, true},
        {"phoneticQuestion_hide", true, true}, {"ReadingQuestionReleaseDlg_hide", true, true},
        {"Lianmai_show", false, false}, {"Lianmai_hide", true, false},
    };
    for (const Case &c : cases) {
        const EntrySwitch entries = entrySwitchFor(QString::fromLatin1(c.name));
        EXPECT_TRUE(entries.known) << c.name;
        EXPECT_EQ(entries.enabled, c.enabled) << c.name;
        EXPECT_EQ(entries.coStreaming, c.coStreaming) << c.name;
    }
    // Names are matched with their case: "Lianmai_show" is known, the same word with a small l is
    // not.
    EXPECT_FALSE(entrySwitchFor(QStringLiteral("lianmai_show")).known);
}
