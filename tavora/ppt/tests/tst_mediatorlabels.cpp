// The courseware mediator's label strip, question buttons and manual screenshot against the
// classroom service: a whiteboard label, classical courseware known only from the cloud disk,
// interactive courseware (with the six-seat page count), publishing's question address, finishing,
// and a manual screenshot refused while another runs.
#include "mediatorfixture.h"
#include "pptmediator.h"

#include <ppt/coursewareaddress.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptwindow.h>

#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar_six.h>
#include <whiteboard/screenshootcutbtnwidget.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The "/ <count>" text a page bar shows.
QString countText(QWidget *bar)
{
    // Takes the first label whose text starts with "/ ". Splitting at blanks, field 1 is what
    // follows the slash, so "/ 12" gives "12"; the expression then strips anything glued to the
    // digits.
    for (QLabel *label : bar->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("/ ")))
            return label->text().section(QLatin1Char(' '), 1, 1).remove(QRegExp(QStringLiteral("[^0-9]")));
    }
    // A bar without such a label gives an empty string, which differs from a shown "0" in the
    // comparisons below.
    return QString();
}

// The helpers share one pattern: the service's next sequence number is taken before an action and
// handed on as the lower bound, so traffic from entering the room or from an earlier step does not
// count.
class MediatorLabels : public mediatortest::MediatorTest
{
protected:
    // A timeout is a fatal failure, but ASSERT_TRUE returns from this helper only; the calling
    // test carries on with its next line.
    void waitForConfiguration()
    {
        ASSERT_TRUE(testsupport::waitUntil([&] { return PPTMediatorProbe::coursewareIds(mediator).contains("cw-71"); }));
    }

    PPTPublishQuesWid *publishButton() const { return views->widget<PPTPublishQuesWid>(ModuleId::PublishQuestion); }

    // The question publishing sends on that page of "cw-71", or nothing.
    QJsonArray publishOn(int page)
    {
        // The click makes "cw-71" the current courseware. The page is then set through the probe
        // too, so that pages outside the list, such as 0 and 4, can be tried. The sequence number
        // is taken after both steps and leaves their requests out.
        clickLabel(DataSingleton::BoardCourseware, QStringLiteral("cw-71"), page, 0, QStringLiteral("Forces quiz"));
        PPTMediatorProbe::setCurrentPage(mediator, page);
        const int since = service().nextSeq();
        emit publishButton()->sig_publishquestion(30);
        QJsonArray sent;
        // requests() is asked for a start request only after the list of types has shown one; a
        // page that publishes nothing therefore ends in the empty array.
        for (const int type : requestTypes(since)) {
            if (type == kodec::COURSEWARE_EXERCISE_START_REQ)
                sent = requests(kodec::COURSEWARE_EXERCISE_START_REQ, 1, since);
        }
        return sent;
    }

    QJsonArray screenshots(int count, int since)
    {
        return service().waitEvents({{"event", "screenshot"}}, count, since, 20000);
    }
};

} // namespace

TEST_F(MediatorLabels, AWhiteboardLabelShowsTheCurrentBoardWithoutAPageChange)
{
    enter(QStringLiteral("1001"));
    auto *goBar = views->widget<PPTGoIndexToolBar>(ModuleId::GoToPageBar);
    auto *thumbnails = views->widget<CPptThumbnailView>(ModuleId::PageThumbnails);
    auto *toggle = views->widget<PPTThumbViewBtn>(ModuleId::ThumbnailToggle);
    ASSERT_TRUE(goBar && thumbnails && toggle);
    // Shown on purpose before the click, otherwise the later check that it is not visible could
    // pass without the label having done anything.
    thumbnails->show();

    const int since = service().nextSeq();
    clickLabel(DataSingleton::BoardWhiteboard, QString());
    EXPECT_EQ(countText(goBar), QStringLiteral("50"));
    EXPECT_FALSE(thumbnails->isVisible());
    ASSERT_NE(toggle->findChild<ClickableLabel *>(), nullptr);
    EXPECT_FALSE(toggle->findChild<ClickableLabel *>()->isEnabled());
    EXPECT_FALSE(PPTMediatorProbe::isInteractive(mediator));

    // The board request must carry the mediator's own whiteboard id and the courseware window's
    // present size, so both are read from the live objects and not written as numbers.
    const QJsonArray switched = requests(kodec::CHANGE_BOARD_REQ, 1, since);
    ASSERT_EQ(switched.size(), 1);
    const QJsonObject board = switched.at(0).toObject().value("change_board").toObject();
    EXPECT_EQ(board.value("board_id").toInt(), mediator->whiteBoardId());
    EXPECT_EQ(board.value("width").toInt(), window()->width());
    EXPECT_EQ(board.value("height").toInt(), window()->height());
    // Looked at once the board request has arrived, so the click's traffic is known to have
    // reached the service.
    EXPECT_FALSE(requestTypes(since).contains(kodec::CHANGE_PPT_PAGE_REQ));
}

TEST_F(MediatorLabels, AClassicalCoursewareKnownOnlyFromTheCloudDiskIsShownAndAnnounced)
{
    enter(QStringLiteral("1001"));
    const QString base = service().httpsUrl(QStringLiteral("/ppt/"));
    // The same base goes to the mediator and into the expected address below, which pageUrl()
    // builds from it and the courseware's id.
    PPTMediatorProbe::setPptBaseUrl(mediator, base);
    // The 12 pages given here are the only source of the count in this test: it must come back as
    // the mediator's page count, in the go-to-page bar and as "page_count" in the request.
    PPTMediatorProbe::addPpt(mediator, QStringLiteral("ppt-cloud-9"), QStringLiteral("Cloud deck"), 12, true);

    const int since = service().nextSeq();
    // Page 3 and step 1 travel with the label and return as "page_num" and "page_step".
    clickLabel(DataSingleton::BoardCourseware, QStringLiteral("ppt-cloud-9"), 3, 1, QStringLiteral("Cloud deck"), 0);
    EXPECT_FALSE(PPTMediatorProbe::isInteractive(mediator));
    EXPECT_EQ(PPTMediatorProbe::pageCount(mediator), 12);
    EXPECT_EQ(countText(views->widget<PPTGoIndexToolBar>(ModuleId::GoToPageBar)), QStringLiteral("12"));
    EXPECT_EQ(window()->requestedUrl(), coursewareaddress::pageUrl(base, QStringLiteral("ppt-cloud-9")));

    // Whole events are needed here because "msg_no" stands beside "body"; requests(), used for the
    // board change above, gives the bodies alone.
    const QJsonArray changed = requestEvents(kodec::CHANGE_PPT_PAGE_REQ, 1, since);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).toObject().value("msg_no").toString(), mediator->msgNo());
    const QJsonObject page = changed.at(0).toObject().value("body").toObject().value("change_ppt_page").toObject();
    EXPECT_EQ(page.value("ppt_id").toString(), QStringLiteral("ppt-cloud-9"));
    EXPECT_EQ(page.value("page_num").toInt(), 3);
    EXPECT_EQ(page.value("page_step").toInt(), 1);
    EXPECT_EQ(page.value("ppt_name").toString(), QStringLiteral("Cloud deck"));
    EXPECT_EQ(page.value("page_count").toInt(), 12);
    // No page size was passed to addPpt(), yet the request is expected to carry 1280 by 720.
    EXPECT_EQ(page.value("original_width").toInt(), 1280);
    EXPECT_EQ(page.value("original_height").toInt(), 720);
}

TEST_F(MediatorLabels, AnInteractiveCoursewareLabelChangesNoPage)
{
    enter(QStringLiteral("1001"));
    // The click must find "cw-71" among the configured ids, and the page count of 3 expected below
    // comes from that same configuration.
    waitForConfiguration();
    const int since = service().nextSeq();
    clickLabel(DataSingleton::BoardCourseware, QStringLiteral("cw-71"), 2, 0, QStringLiteral("Forces quiz"));
    EXPECT_TRUE(PPTMediatorProbe::isInteractive(mediator));
    EXPECT_TRUE(window()->requestedUrl().isEmpty()) << "the window loads the room's frames page itself";
    EXPECT_EQ(PPTMediatorProbe::pageCount(mediator), 3) << "the configuration's page count";
    EXPECT_FALSE(requestTypes(since).contains(kodec::CHANGE_PPT_PAGE_REQ));
}

TEST_F(MediatorLabels, TheSixSeatPageBarCountsClassicalPagesOnly)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVS);
    waitForConfiguration();
    auto *pageBar = views->widget<PPTToolBar_Six>(ModuleId::PageBar);
    // The two assertions fix the layout this case rests on: ClassTypeOVS has the page bar and no
    // go-to-page bar. The last check of the test depends on the second one.
    ASSERT_NE(pageBar, nullptr);
    ASSERT_EQ(views->view(ModuleId::GoToPageBar), nullptr);
    PPTMediatorProbe::addPpt(mediator, QStringLiteral("ppt-cloud-9"), QStringLiteral("Cloud deck"), 12, true);
    // Read after the deck is added and before both clicks, so the comparison at the end covers the
    // classical and the interactive label alike.
    const int counted = PPTMediatorProbe::pageCount(mediator);

    clickLabel(DataSingleton::BoardCourseware, QStringLiteral("ppt-cloud-9"), 1);
    EXPECT_EQ(countText(pageBar), QStringLiteral("12"));
    // The interactive courseware has pages of its own, but this bar must fall from 12 back to 0
    // for it and not keep the deck's count.
    clickLabel(DataSingleton::BoardCourseware, QStringLiteral("cw-71"), 1);
    EXPECT_EQ(countText(pageBar), QStringLiteral("0"));
    // Without a go-to-page bar the mediator's count is left as it was.
    EXPECT_EQ(PPTMediatorProbe::pageCount(mediator), counted);
}

TEST_F(MediatorLabels, PublishingSendsThePagesQuestionAddressAndNothingOutsideThePageList)
{
    enter(QStringLiteral("1001"));
    waitForConfiguration();
    // Page 3 is the last one of the three configured, so together with pages 4 and 0 below it
    // tests both ends of the list.
    const QJsonArray third = publishOn(3);
    ASSERT_EQ(third.size(), 1);
    const QJsonObject start = third.at(0).toObject().value("courseware_exercise_start_req").toObject();
    EXPECT_EQ(start.value("courseware_url").toString(), QStringLiteral("/reactive/cw-71/summary/index.html"));
    EXPECT_EQ(start.value("page_num").toInt(), 3);
    EXPECT_EQ(start.value("questions_count").toInt(), 0);

    // A page the configuration does not list has no entry: nothing is published.
    EXPECT_TRUE(publishOn(4).isEmpty());
    // Pages count from 1, so 0 lies just before the first entry as 4 lies just after the last.
    EXPECT_TRUE(publishOn(0).isEmpty());
}

TEST_F(MediatorLabels, FinishingWithoutARunningExerciseSendsNothing)
{
    enter(QStringLiteral("1001"));
    waitForConfiguration();
    const int since = service().nextSeq();
    // Nothing was published in this test, so the signal reaches a mediator that has no exercise to
    // stop.
    emit publishButton()->sig_finishquestion();
    EXPECT_FALSE(requestTypes(since).contains(kodec::COURSEWARE_EXERCISE_STOP_REQ));
}

TEST_F(MediatorLabels, AManualScreenshotIsRefusedWhileAnotherRuns)
{
    enter(QStringLiteral("1001"));
    auto *button = views->widget<ScreenShootCutBtnWidget>(ModuleId::ScreenShotButton);
    ASSERT_NE(button, nullptr);

    // A page snapshot runs; a manual shot asked for meanwhile is refused and changes nothing.
    int since = service().nextSeq();
    notify::ScreenShotRequest snapshot;
    snapshot.hideOtherWidgets = true;
    snapshot.upload = true;
    // The request is handled before send() returns: the next line already expects the shot to be
    // running.
    send("do_screen_shot", &snapshot);
    ASSERT_TRUE(mediator->isScreenShotRunning());
    // Emitted before anything is waited for, so that the snapshot cannot have ended yet and the
    // refusal is what gets tested.
    emit button->sig_takeShoot();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !mediator->isScreenShotRunning(); }, 10000));
    // The flag tells the two kinds apart: a manual shot that had replaced the snapshot would
    // arrive with "is_auto_screen" false.
    QJsonArray shots = screenshots(1, since);
    ASSERT_EQ(shots.size(), 1);
    EXPECT_TRUE(shots.at(0).toObject().value("is_auto_screen").toBool()) << "still the snapshot";

    // On its own the manual shot runs, and its badge shows.
    since = service().nextSeq();
    emit button->sig_takeShoot();
    EXPECT_TRUE(mediator->isScreenShotRunning());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !mediator->isScreenShotRunning(); }, 10000));
    // The badge is looked at before screenshots() is called, since waiting for the service could
    // outlast the second during which it is shown.
    auto *badge = dynamic_cast<QWidget *>(views->view(ModuleId::ScreenShotResult));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible()) << "shown for a second";
    shots = screenshots(1, since);
    ASSERT_EQ(shots.size(), 1);
    EXPECT_FALSE(shots.at(0).toObject().value("is_auto_screen").toBool());
}
