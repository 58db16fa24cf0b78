// Pictures of the vote dialogs for a person to look at (build/tests/gallery, or TAVORA_GALLERY_DIR),
// in both of the program's languages: the setting with two, four and six options, the answer card,
// the chart with results, the group page with its tip, the six-seat statistics, and the screenshot
// bar with its preview. The English sheets are the pictures of docs/.
#include "abcddialog.h"
#include "abcdopenclasssettingdialog.h"
#include "abcdstatisticsdialog.h"
#include "abcdstatisticsdialog_six.h"
#include "groupinfowidget.h"
#include "onegroupinfowidget.h"
#include "previewform.h"
#include "printquestionscreen.h"
#include "tipbgwidget.h"
#include "votetestsupport.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QPainter>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using votetest::button;
using votetest::press;

// Top-level windows as they stand on the screen, in one picture.
QPixmap together(const QList<QWidget *> &windows)
{
    // A default QRect is null, and uniting with a null rectangle gives the other one back, so
    // after the loop the area is the smallest rectangle around all window frames, in screen
    // coordinates.
    QRect area;
    for (const QWidget *window : windows)
        area |= window->frameGeometry();
    // The picture is as large as that bounding rectangle. The transparent fill matters because a
    // new QPixmap has undefined content, and windows that do not touch leave gaps between them.
    QPixmap picture(area.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (QWidget *window : windows) {
        widgetprobe::shot(window);
        // Subtracting the area's corner turns a screen position into a picture position: with a
        // chart at (420, 160) as the top left window, a tip at (500, 300) is drawn at (80, 140).
        // Later windows in the list are painted over earlier ones.
        painter.drawPixmap(window->pos() - area.topLeft(), window->grab());
    }
    return picture;
}

QPixmap of(QWidget *window)
{
    // With one window the area is its own frame, so it is drawn at the picture's origin.
    return together({window});
}

// A classroom of the vote: a courseware of three coloured panels that the bar captures.
class ClassroomCourseware : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The shapes stand at fixed coordinates that suit the 960x540 the fixture gives this widget.
    // The sum at the bottom is centred over the widget's actual width.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(0xfb, 0xf7, 0xec));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1a, 0x9e, 0x93));
        painter.drawRoundedRect(QRectF(60, 60, 380, 240), 18, 18);
        painter.setBrush(QColor(0xff, 0xb3, 0x47));
        painter.drawEllipse(QRectF(520, 80, 200, 200));
        painter.setBrush(QColor(0x2c, 0x3e, 0x50));
        painter.drawRect(QRectF(60, 360, 840, 40));
        painter.setPen(QColor(0x25, 0x47, 0x5c));
        QFont font = painter.font();
        font.setPixelSize(44);
        painter.setFont(font);
        painter.drawText(QRect(0, 420, width(), 100), Qt::AlignCenter, QStringLiteral("3 + 4 = ?"));
    }
};

// The parameter is a language code such as "en_US". It selects the translations each test loads
// and ends up in the names of the saved pictures, so the two runs do not overwrite each other.
class VoteGallery : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        votetest::ownDataLocation();
        DataSingleton *state = DataSingleton::Instance();
        // The singleton outlives the test but receives plain pointers to the fixture's widgets
        // here and below, which is why TearDown has to take both back.
        state->m_pTopWidget = &main;
        state->setClassType(GlobalEnum::ClassTypeOVN);
        state->setPptPosition(QPoint(0, 0));
        state->setPptSize(QSize(1280, 720));
        // The main window is the parent and deletes the courseware, so the fixture keeps a plain
        // pointer and has no delete of its own.
        courseware = new ClassroomCourseware(&main);
        courseware->setGeometry(0, 0, 960, 540);
        courseware->show();
        state->m_pPptWidget = courseware;
    }

    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the singleton lets go of
        // both widgets while they still exist.
        DataSingleton::Instance()->m_pPptWidget = nullptr;
        DataSingleton::Instance()->m_pTopWidget = nullptr;
    }

    // Builds the picture's name from sheet and language: "statistics" under "zh_CN" becomes
    // "vote-statistics-zh_CN".
    QString name(const char *sheet) const { return QStringLiteral("vote-%1-%2").arg(QLatin1String(sheet), QLatin1String(GetParam())); }

    widgetprobe::Window main{QSize(1280, 720), gallery::Backdrop};
    ClassroomCourseware *courseware = nullptr;
};

} // namespace

TEST_P(VoteGallery, TheSettingAndTheCard)
{
    // The translations come before the dialogs so that texts set during construction are already
    // translated. As locals declared first they are also destroyed last, after the dialogs that
    // show them.
    gallery::Translation program(QStringLiteral("tavora_%1").arg(QLatin1String(GetParam())));
    gallery::Translation kit(QStringLiteral("corekit_%1").arg(QLatin1String(GetParam())));
    ASSERT_TRUE(program.loaded());
    gallery::Sheet sheet(QStringLiteral("The vote setting and the answer card"), 1240);

    const struct
    {
        const char *caption;
        int steps; // add (+) or minus (-) presses from 4
        bool multiple;
        QVector<int> marks;
    } settings[] = {
        {"setting: 2 options, single choice, B correct", -2, false, {1}},
        {"setting: 4 options, multiple choice, A and C correct", 0, true, {0, 2}},
        {"setting: 6 options, a poll (nothing marked)", 2, false, {}},
    };
    for (const auto &s : settings) {
        // A new dialog in each round means the count starts from 4 again and no mark or mode
        // carries over from the previous picture.
        ABCDOpenClassSettingDialog setting(&main);
        setting.move(100, 100);
        setting.showAndReset();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&setting));
        // The sign selects the button and the absolute value the number of presses: -2 presses
        // minus twice, taking 4 options down to 2.
        for (int i = 0; i < std::abs(s.steps); ++i)
            press(button(&setting, s.steps > 0 ? "m_pAddBtn" : "m_pMinusBtn"));
        // The mode has to be switched before marking. In single choice a second mark replaces the
        // first, so pressing A and then C would leave C alone.
        if (s.multiple)
            press(setting.findChild<QRadioButton *>(QStringLiteral("m_pMultiRadio")));
        // Options are found by object name, index 2 being "optionC". This follows the add and
        // minus presses because they decide which option buttons exist.
        for (int index : s.marks)
            press(button(&setting, QStringLiteral("option") + voterules::optionLetter(index)));
        // Moves the pointer into the lower right corner of the 368x248 dialog, so the button
        // pressed last is not left under it in the picture.
        widgetprobe::hover(&setting, QPoint(360, 240));
        sheet.add(QString::fromLatin1(s.caption), of(&setting));
    }

    const struct
    {
        const char *caption;
        int count;
        int type;
        QVector<int> picks;
    } cards[] = {{"answer card: 4 options, C picked", 4, 1, {2}}, {"answer card: 6 options, a multiple-choice poll", 6, 5, {0, 4}},
                 {"answer card: 2 options, nothing picked", 2, 4, {}}};
    for (const auto &c : cards) {
        // Type 1 is the one card here with a right answer, C. Types 4 and 5 are polls and get an
        // empty set.
        const vote_struct record = votetest::vote(QStringLiteral("vote-1"), c.count, c.type == 1 ? QSet<int>{2} : QSet<int>{}, c.type);
        // The card is handed the record's address, so the record is declared first and outlives
        // it.
        ABCDDialog card(&record, &main);
        card.move(100, 100);
        votetest::showExposed(&card);
        for (int index : c.picks)
            press(button(&card, QStringLiteral("option") + voterules::optionLetter(index)));
        widgetprobe::hover(&card, QPoint(20, 20));
        sheet.add(QString::fromLatin1(c.caption), of(&card));
    }
    EXPECT_FALSE(gallery::save(name("setting-and-card"), sheet.finish()).isEmpty());
}

TEST_P(VoteGallery, TheStatistics)
{
    gallery::Translation program(QStringLiteral("tavora_%1").arg(QLatin1String(GetParam())));
    ASSERT_TRUE(program.loaded());
    gallery::Sheet sheet(QStringLiteral("The vote statistics"), 1240);

    CBaseABCDStatisticsDialog::ResultMap options;
    // Each letter from A to D starts with an empty text and a count of 0, which gives the chart
    // its four options before any answer arrives.
    for (int i = 0; i < 4; ++i)
        options.insert(voterules::optionLetter(i), qMakePair(QString(), 0));
    ABCDStatisticsDialog chart(1, options, {1}, &main);
    chart.setCloseVisible(false);
    chart.moveTo(QPoint(420, 160));
    votetest::showExposed(&chart);
    QStringList users;
    for (const char *nick : {"Anna", "Ben", "Chloe", "Daniel", "Emma", "Felix", "Grace", "Henry", "Isla", "Jack", "Lily",
                             "Mason", "Nora", "Oscar", "Poppy", "Quinn", "Ruby", "Sam", "Tara", "Umar", "Vera", "Will"})
        users << QString::fromLatin1(nick);
    // The counts add up to the total, 4 + 22 + 6 + 2 = 34, and B's 22 match both the number of
    // right answers and the 22 names in the list.
    vote_query results = votetest::query({{"A", 4}, {"B", 22}, {"C", 6}, {"D", 2}}, 22, 34, users);
    chart.updateResult(&results, true);
    // Each invoked timeout runs the connected slots at once and moves the clock on by one second,
    // so 65 of them give 01:05 without a wait of over a minute.
    for (int i = 0; i < 65; ++i)
        QMetaObject::invokeMethod(chart.findChild<QTimer *>(QStringLiteral("m_pQueryTimer")), "timeout");
    sheet.add(QStringLiteral("chart: B correct, 22 of 34 right, the clock at 01:05"), of(&chart));

    // The group page, hovered over the first group's yellow bar.
    press(button(&chart, QStringLiteral("m_pRightArrow")));
    groupCompeteInfo groups;
    // In each entry the accuracy equals the first count over the sum of both: 9 and 1 give 0.9, 5
    // and 3 give 0.625. The first two groups tie, and the last has 1.0, so the list is
    // deliberately not in order of accuracy.
    groups.group_accuracy_rank = {
        votetest::group(QStringLiteral("g1"), 0.9, 9, 1, QStringLiteral("Ms Green"), {"Anna", "Ben", "Chloe", "Daniel", "Emma", "Felix", "Grace", "Henry", "Isla"}, {"Jack"}),
        votetest::group(QStringLiteral("g2"), 0.9, 9, 1, QStringLiteral("Mr Alexander Woods"), {}, {"Lily"}),
        votetest::group(QStringLiteral("g3"), 0.625, 5, 3, QString()),
        votetest::group(QStringLiteral("g4"), 0.5, 4, 4, QStringLiteral("Kai")),
        votetest::group(QStringLiteral("g5"), 0.0, 0, 6, QStringLiteral("Zoe")),
        votetest::group(QStringLiteral("g6"), 1.0, 7, 0, QStringLiteral("Ida"))};
    // The ranking is delivered after the arrow was pressed, because the dialog ignores a ranking
    // while the chart page is showing.
    chart.updateResult(&groups, true);
    widgetprobe::shot(&chart);
    OneGroupInfoWidget *first = chart.groupPage()->row(0);
    // Accuracy 0.9 makes a bar of about 252 pixels out of the full 280, so x 150 falls well inside
    // it and brings up the tip.
    widgetprobe::hover(first, QPoint(150, 9));
    ASSERT_TRUE(chart.groupPage()->tip()->isVisible());
    sheet.add(QStringLiteral("group page: ranks with a tie, a name cut, the tip of the yellow bar"),
              together({&chart, chart.groupPage()->tip()}));
    // Takes the pointer off the bar before the next dialog is opened.
    widgetprobe::hover(&chart, QPoint(20, 350));

    // Ended on the group page with no group yet: the status line.
    ABCDStatisticsDialog ended(1, options, {1}, &main);
    ended.setCloseVisible(false);
    ended.moveTo(QPoint(420, 160));
    votetest::showExposed(&ended);
    press(button(&ended, QStringLiteral("m_pRightArrow")));
    // No ranking was delivered to this dialog, so no group row covers the status line when the
    // vote ends.
    press(button(&ended, QStringLiteral("m_pEndBtn")));
    sheet.add(QStringLiteral("group page: ended before any ranking"), of(&ended));
    // Both dialogs live until the end of the test, so they are hidden here to clear the screen for
    // the six-seat one.
    ended.hide();
    chart.hide();

    ABCDStatisticsDialog_Six six(3, {}, {0, 2}, &main);
    six.setCloseVisible(false);
    // The answer times are measured from this moment in milliseconds: 1700000007000 is 7 seconds
    // later, or 0:07, and 1700000065000 is 65 seconds later, or 1:05.
    six.setVoteStartTime(1700000000000);
    six.moveTo(QPoint(300, 150));
    votetest::showExposed(&six);
    vote_query_1v6 seats;
    // With A and C correct, Olivia and Amelia are right, since the order of the letters does not
    // count. Leo has just one of the two and Mia one too many, so both are wrong. The sixth seat
    // stays without an answer.
    seats.vote_results = {votetest::seatAnswer(QStringLiteral("Olivia"), {"A", "C"}, 1700000007000),
                          votetest::seatAnswer(QStringLiteral("Noah"), {"B"}, 1700000012000),
                          votetest::seatAnswer(QStringLiteral("Amelia Catherine"), {"C", "A"}, 1700000031000),
                          votetest::seatAnswer(QStringLiteral("Leo"), {"A"}, 1700000065000),
                          votetest::seatAnswer(QStringLiteral("Mia"), {"A", "B", "C"}, 1700000090000)};
    six.updateResult(&seats, true);
    sheet.add(QStringLiteral("six-seat statistics: five of six answered, the right ones in yellow"), of(&six));
    press(button(&six, QStringLiteral("m_pEndBtn")));
    sheet.add(QStringLiteral("six-seat statistics: ended"), of(&six));
    six.hide();

    // The bar with its preview over the classroom, as the teacher sees them.
    PrintQuestionScreen bar(&main);
    bar.move(500, 600);
    votetest::showExposed(&bar);
    QStringList shots;
    // Connected before the print starts, so that a signal sent during startPrint is caught as
    // well.
    QObject::connect(&bar, &PrintQuestionScreen::signalPrintScreen, &bar, [&](QString path) { shots << path; });
    bar.startPrint(false);
    // The preview is asked for after the bar has reported a finished shot. Ten seconds is the
    // upper limit, as the wait ends with the first path.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shots.isEmpty(); }, 10000));
    bar.showPreview();
    // A fatal check, because the lines below dereference the preview.
    ASSERT_TRUE(bar.preview());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.preview()));
    sheet.add(QStringLiteral("screenshot bar with its preview"), together({&bar, bar.preview()}));
    EXPECT_FALSE(gallery::save(name("statistics"), sheet.finish()).isEmpty());
}

// Runs each test of the fixture once per language. The lambda makes the code itself the suffix of
// the test's name, which works because googletest accepts letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, VoteGallery, ::testing::Values("en_US", "zh_CN"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
