// The screenshot question bar and its preview on a display of their own, with a real courseware
// widget of known colours registered as the live-class state's courseware window: the PNG written
// into a fresh data location and read back, clicks inside and outside the busy time, the preview's
// sizes in both modes, its place kept, its hiding during a capture, a statistics dialog dropped
// without its close button, and the second screen of a two-screen display.
#include "abcdstatisticsdialog.h"
#include "previewform.h"
#include "printquestionscreen.h"
#include "votetestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <testsupport/gallery.h>
#include <testsupport/inivalue.h>
#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QColor CoursewareLeft(220, 40, 40), CoursewareRight(30, 60, 200);

// The courseware window: red on its left half, blue on its right.
class Courseware : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), CoursewareLeft);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), CoursewareRight);
    }
};

class QuestionBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(votetest::ownDataLocation()).removeRecursively();
        courseware = new Courseware(&main);
        courseware->setGeometry(100, 40, 960, 540);
        courseware->show();
        DataSingleton *state = DataSingleton::Instance();
        state->m_pTopWidget = &main;
        state->m_pPptWidget = courseware;
        state->setClassType(GlobalEnum::ClassTypeOVN);
        state->setPptPosition(QPoint(0, 0));
        state->setPptSize(QSize(1280, 720));
    }

    void TearDown() override
    {
        bar.reset();
        DataSingleton::Instance()->m_pPptWidget = nullptr;
        DataSingleton::Instance()->m_pTopWidget = nullptr;
    }

    void openBar()
    {
        bar = std::make_unique<PrintQuestionScreen>(&main);
        QObject::connect(bar.get(), &PrintQuestionScreen::signalPrintScreen, bar.get(), [this](QString path) { shots << path; });
        bar->move(500, 640);
        votetest::showExposed(bar.get());
    }

    // A left click on the bar's camera text or on "preview".
    void clickPrint() { widgetprobe::click(bar.get(), QPoint(100, 20)); }
    void clickPreview() { widgetprobe::click(bar.get(), QPoint(270, 20)); }

    void shoot()
    {
        const int before = shots.size();
        bar->startPrint(false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return shots.size() == before + 1; }, 10000));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !bar->isBusy(); }, 10000));
    }

    PreViewForm *openPreview()
    {
        clickPreview();
        PreViewForm *preview = bar->preview();
        if (preview) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(preview));
        }
        return preview;
    }

    widgetprobe::Window main{QSize(1280, 720)};
    Courseware *courseware = nullptr;
    std::unique_ptr<PrintQuestionScreen> bar;
    QStringList shots;
};

} // namespace

TEST_F(QuestionBar, TheShotIsWrittenIntoAFreshDataLocationAndAnnounced)
{
    openBar();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ASSERT_FALSE(QDir(folder).exists());
    EXPECT_EQ(bar->filePath(), folder + QStringLiteral("/TempPrintQuestionImage.png"));
    shoot();
    EXPECT_EQ(shots, QStringList{bar->filePath()});
    const QImage saved(bar->filePath());
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(960, 540));
    EXPECT_TRUE(widgetprobe::near(saved.pixelColor(20, 270), CoursewareLeft));
    EXPECT_TRUE(widgetprobe::near(saved.pixelColor(940, 270), CoursewareRight));

    // The next shot overwrites the file; the bar's end removes it.
    courseware->resize(640, 360);
    shoot();
    EXPECT_EQ(QImage(bar->filePath()).size(), QSize(640, 360));
    const QString path = bar->filePath();
    bar.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(QuestionBar, NoCoursewareWindowNoShotAndNoPreview)
{
    DataSingleton::Instance()->m_pPptWidget = nullptr;
    openBar();
    clickPrint();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !bar->isBusy(); }, 10000));
    EXPECT_TRUE(shots.isEmpty());
    clickPreview();
    EXPECT_EQ(bar->preview(), nullptr) << "a preview click before the first shot does nothing";
}

TEST_F(QuestionBar, ClicksInsideAndOutsideTheBusyTime)
{
    openBar();
    shoot();
    PreViewForm *preview = openPreview();
    ASSERT_TRUE(preview);

    // Inside the busy time: the first click hides the preview for the shot and brings it back.
    clickPrint();
    EXPECT_TRUE(bar->isBusy());
    EXPECT_FALSE(preview->isVisible()) << "hidden so that it is not in the picture";
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview->isVisible(); }, 5000)) << "back after 240 ms";
    const bool stillBusy = bar->isBusy(); // 380 ms are left of the busy time on a machine that keeps up
    clickPrint();
    EXPECT_EQ(preview->isVisible(), stillBusy) << "a click inside the busy time is ignored";
    ASSERT_TRUE(testsupport::waitUntil([&] { return !bar->isBusy(); }, 10000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview->isVisible(); }, 5000));
    EXPECT_EQ(shots.size(), stillBusy ? 2 : 3);

    // Outside it: each click makes its shot, all announced with the one path.
    const int before = shots.size();
    clickPrint();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shots.size() == before + 1 && !bar->isBusy(); }, 10000));
    clickPrint();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shots.size() == before + 2; }, 10000));
    EXPECT_EQ(QSet<QString>(shots.cbegin(), shots.cend()).size(), 1);
    EXPECT_EQ(bar->preview(), preview) << "the preview is given the new picture, not made anew";
}

TEST_F(QuestionBar, PreviewSizesInBothModes)
{
    openBar();
    shoot();
    PreViewForm *preview = openPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), QSize(400, 225));
    EXPECT_EQ(preview->pos(), QPoint(500 + (300 - 400) / 2, 640 - 225 - 10)) << "centred above the bar";
    EXPECT_EQ(preview->findChild<ClickableLabel *>()->geometry(), QRect(400 - 5 - 24, 5, 24, 24));
    QImage shown = widgetprobe::shot(preview);
    EXPECT_TRUE(widgetprobe::near(shown.pixelColor(40, 200), CoursewareLeft));
    EXPECT_TRUE(widgetprobe::near(shown.pixelColor(360, 112), CoursewareRight));

    const QPoint normal = preview->pos();
    QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(200, 120));
    const QRect screen = QGuiApplication::screens().first()->geometry();
    EXPECT_TRUE(preview->isFullScreenMode());
    EXPECT_EQ(preview->geometry(), screen);
    EXPECT_EQ(preview->findChild<ClickableLabel *>()->pos(), QPoint(screen.width() - 5 - 24, 5));
    // 16:9 on 1920 x 1080: the picture fills the screen, no black border.
    shown = widgetprobe::shot(preview);
    EXPECT_TRUE(widgetprobe::near(shown.pixelColor(2, screen.height() / 2), CoursewareLeft));
    EXPECT_TRUE(widgetprobe::near(shown.pixelColor(screen.width() - 3, screen.height() - 3), CoursewareRight));
    EXPECT_EQ(widgetprobe::countNear(shown, QRect(0, screen.height() / 2, screen.width(), 1), Qt::black, 10), 0);

    // A new picture keeps the mode; a square one stands between black bands.
    QPixmap square(300, 300);
    square.fill(CoursewareRight);
    preview->setPixmap(square);
    EXPECT_EQ(preview->geometry(), screen);
    shown = widgetprobe::shot(preview);
    EXPECT_TRUE(widgetprobe::near(shown.pixelColor(2, screen.height() / 2), Qt::black));
    EXPECT_TRUE(widgetprobe::near(shown.pixelColor(screen.width() / 2, screen.height() / 2), CoursewareRight));
    preview->setPixmap(QPixmap(bar->filePath()));

    QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(200, 120));
    EXPECT_FALSE(preview->isFullScreenMode());
    EXPECT_EQ(preview->size(), QSize(400, 225));
    EXPECT_EQ(preview->pos(), normal) << "back where it stood";
}

TEST_F(QuestionBar, ThePreviewKeepsItsPlace)
{
    openBar();
    shoot();
    QPointer<PreViewForm> first = openPreview();
    ASSERT_TRUE(first);
    widgetprobe::drag(first, QPoint(200, 100), QPoint(-120, -200));
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->normalPosition() == first->pos() && first->pos() != QPoint(450, 405); }, 5000));
    const QPoint dragged = first->pos();

    // Opened again: a new preview where the last one stood.
    QPointer<PreViewForm> second = openPreview();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pos(), dragged);

    // From the full screen: where it stood before it went full screen.
    second->setFullScreen(true, true);
    QPointer<PreViewForm> third = openPreview();
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->isFullScreenMode());
    EXPECT_EQ(third->pos(), dragged);
    EXPECT_EQ(third->size(), QSize(400, 225));
}

TEST_F(QuestionBar, ADroppedStatisticsDialogTakesBarPreviewAndFile)
{
    CBaseABCDStatisticsDialog::ResultMap options{{"A", {QString(), 0}}, {"B", {QString(), 0}}};
    auto *dialog = new ABCDStatisticsDialog(1, options, {0}, &main);
    QStringList announced;
    QObject::connect(dialog, &ABCDStatisticsDialog::signalPrintScreen, dialog, [&](QString path) { announced << path; });
    dialog->moveTo(QPoint(400, 200));
    votetest::showExposed(dialog);
    dialog->startPrintScreen(false); // as the owner does at every start: silently
    ASSERT_TRUE(testsupport::waitUntil([&] { return announced.size() == 1; }, 10000));
    QPointer<PrintQuestionScreen> dialogBar = dialog->screenshotBar();
    ASSERT_TRUE(dialogBar);
    EXPECT_EQ(announced.first(), dialogBar->filePath());
    ASSERT_TRUE(QFile::exists(announced.first()));
    dialogBar->showPreview();
    QPointer<PreViewForm> preview = dialogBar->preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());

    // Dropped by the next vote: hidden, then deleted from the event loop.
    dialog->hide();
    dialog->deleteLater();
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialogBar.isNull(); }, 5000));
    EXPECT_TRUE(preview.isNull());
    EXPECT_FALSE(QFile::exists(announced.first()));
}

TEST_F(QuestionBar, TheBarsTextsFitTheirAreasInBothLanguages)
{
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    for (const char *language : {"tavora_en_US", "tavora_zh_CN"}) {
        SCOPED_TRACE(language);
        gallery::Translation translation(QString::fromLatin1(language));
        ASSERT_TRUE(translation.loaded());
        const QString print = PrintQuestionScreen::tr("make question by printing current screen");
        const QString preview = PrintQuestionScreen::tr("preview");
        EXPECT_NE(print, QStringLiteral("make question by printing current screen")) << "translated";
        // From x 44 to the separator at 235, and the 40 pixels of the preview area.
        EXPECT_LE(metrics.horizontalAdvance(print), 235 - 44 - 6) << print.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(preview), 40) << preview.toStdString();
    }
}

// Run on the two-screen display (interactive_vote_tests.TwoScreens).
TEST(TwoScreensPreview, FullScreenOnTheSecondScreenWhileTheOpenClassRecordsWithThePartner)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs a display of two screens";
    testsupport::IniValue enable(QStringLiteral("/recoder/enable"), 1);
    testsupport::IniValue partner(QStringLiteral("/recoder/recoder-partner"), 1);
    CoreKit::Instance()->globalSettings()->sync();
    widgetprobe::Window main(QSize(1000, 700));
    DataSingleton *state = DataSingleton::Instance();
    state->m_pTopWidget = &main;
    QPixmap picture(960, 540);
    picture.fill(CoursewareLeft);

    const struct
    {
        const char *what;
        GlobalEnum::ClassType type;
        GlobalEnum::ClassRecordingMode mode;
        int screen;
    } cases[] = {
        {"open class recording the second screen", GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, 1},
        {"open class recording the window", GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingWindow, 0},
        {"class type 1", GlobalEnum::ClassTypeOVN, GlobalEnum::RecordingFull, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        state->setClassType(c.type);
        state->setClassRecordingMode(c.mode);
        PreViewForm preview(&main, picture);
        preview.show(false);
        preview.move(100, 100);
        preview.setFullScreen(true, true);
        const QRect expected = screens.at(c.screen)->geometry();
        EXPECT_EQ(preview.geometry(), expected);
        // 16:9 on 4:3 (1024 x 768): the width fits 1365, so the picture is as wide as the screen.
        const QImage shown = widgetprobe::shot(&preview);
        EXPECT_TRUE(widgetprobe::near(shown.pixelColor(expected.width() / 2, expected.height() / 2), CoursewareLeft));
        preview.setFullScreen(false, true);
        EXPECT_EQ(preview.pos(), QPoint(100, 100));
        EXPECT_EQ(preview.size(), QSize(400, 225));
    }
    state->setClassType(GlobalEnum::ClassTypeOVN);
    state->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    state->m_pTopWidget = nullptr;
}
