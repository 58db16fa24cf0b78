// The courseware button and its list in a room of the classroom service: the list's height from
// the catalogues, the button while a question runs, the list's place, focus and hide timer, the
// choice of another courseware (classical and interactive) with everything it changes in the class,
// the saved positions, the media tiles and the cloud-disk button; and the list's picture.
#include "buttonstestsupport.h"
#include "cmediaclickable.h"
#include "mediatorfixture.h"
#include "pptmediator.h"

#include <ppt/coursewareaddress.h>
#include <ppt/cpptselectview.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/defclickablelabel.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/kxconfirmdialog.h>

#include <testsupport/gallery.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <msg_type.pb.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QCursor>
#include <QPair>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using mediatortest::MediatorTest;
using namespace selectview;

namespace {

// The log names a lambda after the function that holds it. The reactions to the list's signals are
// found by this text, so renaming the slot or moving its lambdas elsewhere would leave
// listRecords() empty.
const QString ListHandler = QStringLiteral("PPTMediator::slot_courseWareBtnClicked::<lambda>");

// Each test enters through enterWithCatalogues(), opens the list with the real tool bar button and
// clicks real tiles. The outcome is then read from three sides: the mediator's state through the
// probe, the requests the service got, and the action log.
class CoursewareList : public MediatorTest
{
protected:
    // Enters as the teacher, the room's catalogues loaded with that courseware on the board, and
    // the tool bar beside the teaching area, as the class-type layouts place it.
    void enterWithCatalogues(GlobalEnum::ClassType type = GlobalEnum::ClassTypeOVN,
                             const QString &current = QStringLiteral("ppt-501"))
    {
        // The room has to be entered first: the catalogues are built for the running service and
        // then loaded into the mediator. The copy kept in the fixture supplies the expected names,
        // addresses and sizes.
        enter(QStringLiteral("1001"), type);
        media = roomMedia(service());
        FeatureButtonsProbe::load(mediator, media, {}, current);
        bar = views->widget<CBaseToolBar>(ModuleId::DrawingToolBar);
        ASSERT_NE(bar, nullptr);
        // The 1160 returns in the expected list position of the placement test, so the two must
        // change together.
        bar->move(1160, 90);
        bar->raise();
        // The pointer on the window once, below the teaching area where no pop-up opens, so that
        // entering a pop-up is an enter event.
        QCursor::setPos(topWidget.mapToGlobal(QPoint(640, 705)));
        widgetprobe::hover(&topWidget, QPoint(640, 705));
        widgetprobe::hover(&topWidget, QPoint(641, 706));
    }

    // Returns the list the mediator holds after the click. It is null if the button was refused
    // and no list was made before; a list made earlier is returned even when hidden, so visibility
    // has to be checked apart from this.
    CPptSelectView *openList()
    {
        widgetprobe::click(buttonstest::button(bar, "m_pKejian"), QPoint(10, 10));
        return FeatureButtonsProbe::list(mediator);
    }

    // Keys join a kind and an id: "0ppt" and "ppt-502" make "0pptppt-502", while videos start with
    // "1ved" and audios with "2aud". The assertions leave this helper only, not the test that
    // calls it.
    void clickTile(CPptSelectView *list, const QString &key)
    {
        CMediaClickable *item = tile(list, key);
        ASSERT_NE(item, nullptr) << qPrintable(key);
        ASSERT_TRUE(list->isVisible());
        // The tiles below the list's height are scrolled into view first.
        for (int value = 0; value <= 99; value += 3) {
            // The scroll value goes from 0 to 99 in steps of 3 and stops at the first one where
            // the whole tile fits the viewport. repaint() paints at once, without waiting for the
            // event loop, before the tile's place is read.
            list->slot_setValue(value);
            list->repaint();
            const QWidget *viewport = item->parentWidget();
            if (viewport && item->y() >= 0 && item->geometry().bottom() < viewport->height())
                break;
        }
        // The point is in the tile's own coordinates, so it holds for any scroll position.
        widgetprobe::click(item, QPoint(60, 40));
    }

    // The page change the service got from `since` on: "msg_no" and the request's fields.
    QPair<QString, QJsonObject> pageChange(int since)
    {
        const QJsonArray events = service().waitEvents(
            {{"event", "request"}, {"msg_type", int(kodec::CHANGE_PPT_PAGE_REQ)}}, 1, since);
        // Anything but exactly one page change gives an empty pair, so a missing request and a
        // doubled one both fail the caller's comparisons.
        if (events.size() != 1)
            return {};
        const QJsonObject event = events.first().toObject();
        return {event.value("msg_no").toString(),
                event.value("body").toObject().value("change_ppt_page").toObject()};
    }

    // Keeps the ACTION records written since the mark by the list's signal handlers; what other
    // functions logged meanwhile drops out.
    QList<QJsonObject> listRecords(qint64 mark)
    {
        return reportlog::withFunction(reportlog::since(mark, QStringLiteral("ACTION")), ListHandler);
    }

    // The full catalogues as loaded. Tests that need fewer entries cut down a copy, because the
    // expected values are read from this one.
    RoomMedia media;
    // Belongs to the room's views and is null until the room is entered. After leaving and
    // entering again it must be fetched anew.
    CBaseToolBar *bar = nullptr;
    // Collects the notifications sent. take() hands them over and empties the recorder, so each
    // check sees what was sent since the one before.
    buttonstest::SentRecorder sent;
};

QString contentText(const QJsonObject &record)
{
    QJsonObject content = record.value(QStringLiteral("content")).toObject();
    // The function name was already used to pick the record. The rest can be compared as text
    // because QJsonObject keeps its keys sorted; expected strings must therefore list the keys
    // alphabetically.
    content.remove(QStringLiteral("function"));
    return QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact));
}

} // namespace

TEST_F(CoursewareList, ItsHeightComesFromTheCataloguesOfItsFirstOpening)
{
    enterWithCatalogues();
    struct Case
    {
        const char *what;
        int ppts, audios, videos;
        bool interactive;
        int height;
    };
    // The expected height is 135 for each classical courseware, audio and video, with 532 as the
    // limit. Two courseware, an audio and a video give 4 * 135 = 540, cut to 532; two courseware
    // and an audio give 405. The interactive courseware adds a tile but no height.
    const Case cases[] = {
        {"two courseware, an audio and a video: 540 cut to the limit", 2, 1, 1, true, 532},
        {"one courseware", 1, 0, 0, false, 135},
        {"interactive courseware does not count", 1, 0, 0, true, 135},
        {"three rows", 2, 1, 0, true, 405},
        {"nothing loaded yet: no room for a tile, ever", 0, 0, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RoomMedia some = media;
        // Entries are taken from the end, so "ppt-501" stays as long as one is kept; the load
        // below names it as the courseware on the board.
        while (some.ppts.size() > c.ppts)
            some.ppts.erase(std::prev(some.ppts.end()));
        if (!c.audios)
            some.audios.clear();
        if (!c.videos)
            some.videos.clear();
        if (!c.interactive)
            some.coursewares.clear();
        // With no classical courseware left there is nothing to put on the board, hence the empty
        // id.
        FeatureButtonsProbe::load(mediator, some, {}, c.ppts ? QStringLiteral("ppt-501") : QString());
        CPptSelectView *list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->height(), c.height);
        // Unlike the height, the number of tiles includes the interactive courseware: the first
        // case has 2 + 1 + 1 + 1 = 5 keys at a height made for four.
        EXPECT_EQ(list->itemKeys().size(), c.ppts + c.audios + c.videos + (c.interactive ? 1 : 0));

        // Later catalogues fill it but do not resize it.
        FeatureButtonsProbe::load(mediator, media, {}, QStringLiteral("ppt-501"));
        openList();
        EXPECT_EQ(FeatureButtonsProbe::list(mediator), list) << "made once";
        EXPECT_EQ(list->height(), c.height);
        EXPECT_EQ(list->itemKeys().size(), 5);

        // Until the room is left.
        send("leave_liveroom");
        EXPECT_EQ(FeatureButtonsProbe::list(mediator), nullptr);
        enterRoom();
        // The old pointer belonged to the room that was left; the next openList() clicks through
        // this one.
        bar = views->widget<CBaseToolBar>(ModuleId::DrawingToolBar);
        ASSERT_NE(bar, nullptr);
        bar->move(1160, 90);
    }
}

// Runs the same refusal for two class types. Only the open class is expected to show a tip, so the
// test splits on its parameter halfway.
class BlockedWhileAQuestionRuns : public CoursewareList, public ::testing::WithParamInterface<GlobalEnum::ClassType>
{
};

TEST_P(BlockedWhileAQuestionRuns, TheButtonOpensNothing)
{
    enterWithCatalogues(GetParam());
    // Set before the first click, so no list has been made yet and a null list proves the refusal.
    FeatureButtonsProbe::setExercising(mediator, true);
    const qint64 mark = reportlog::mark();
    openList();
    EXPECT_EQ(FeatureButtonsProbe::list(mediator), nullptr);
    // This record comes from the slot itself, so its function name lacks the "::<lambda>" ending
    // that the list's handlers have.
    EXPECT_EQ(reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                      QStringLiteral("PPTMediator::slot_courseWareBtnClicked"))
                  .size(),
              1);

    // The open class tells why, at the main window's bottom-right corner; the others say nothing.
    KXConfirmDialog *tip = nullptr;
    // A closed dialog can still be a child of the window, so only a visible one counts as the tip.
    for (KXConfirmDialog *dialog : topWidget.findChildren<KXConfirmDialog *>()) {
        if (dialog->isVisible())
            tip = dialog;
    }
    if (GetParam() != GlobalEnum::ClassTypeOpen) {
        EXPECT_EQ(tip, nullptr);
        return;
    }
    ASSERT_NE(tip, nullptr);
    // Placed as the confirmations are: the window rectangle's bottom-right point less its size.
    const QPoint corner = topWidget.mapToGlobal(topWidget.rect().bottomRight());
    EXPECT_EQ(tip->geometry().topLeft(), corner - QPoint(tip->width(), tip->height()));
    tip->close();

    // Once the question is over the list opens.
    FeatureButtonsProbe::setExercising(mediator, false);
    // The refused click left nothing behind that blocks the button; this is the first time the
    // list is made here.
    ASSERT_NE(openList(), nullptr);
    EXPECT_TRUE(FeatureButtonsProbe::list(mediator)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ClassTypes, BlockedWhileAQuestionRuns,
                         ::testing::Values(GlobalEnum::ClassTypeOVN, GlobalEnum::ClassTypeOpen));

TEST_F(CoursewareList, OpensBesideTheToolBarAndHidesByPointerOrTimer)
{
    enterWithCatalogues();
    QTimer *timer = mediator->popupHideTimer();
    // Two heights of the bar try the position formula with a higher and a lower button; the second
    // round also reuses the list made in the first.
    for (const int barY : {90, 260}) {
        SCOPED_TRACE(barY);
        bar->move(1160, barY);
        // Read after the bar has moved, since the list's place follows the button's place.
        const QPoint point = buttonstest::buttonPoint(bar, "m_pKejian");
        CPptSelectView *list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->parentWidget(), &topWidget);
        EXPECT_EQ(list->width(), 147);
        // The list is centred on a button 50 high: (50 - 532) / 2.0 is -241, so a button at 400
        // puts the list at 159. Should it reach past the window's bottom, it is moved up to end 20
        // above it: with a bottom of 719 it starts at 719 - 532 - 20 = 167.
        int y = int(std::trunc(point.y() + (50 - 532) / 2.0));
        const int bottom = topWidget.frameGeometry().bottomRight().y();
        if (y + 532 > bottom)
            y = bottom - 532 - 20;
        // The 155 is the list's width of 147 and a gap of 8, so the list ends 8 pixels left of the
        // tool bar.
        EXPECT_EQ(list->pos(), QPoint(1160 - 155, y));
        EXPECT_TRUE(timer->isActive());

        // The pointer in stops the timer; the pointer out hides the list.
        widgetprobe::hover(list, QPoint(70, 100));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !timer->isActive(); }, 5000));
        // The timer is already stopped at this point, so it is the pointer's leaving that hides
        // the list and not the timeout.
        widgetprobe::hover(&topWidget, QPoint(300, 300));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !list->isVisible(); }, 5000));
    }

    // Left alone, the timer hides it; another pop-up opening hides it at once.
    CPptSelectView *list = openList();
    // Nothing touches the list here, so the timer started by the opening is left to run out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list->isVisible(); }, 8000));
    openList();
    ASSERT_TRUE(list->isVisible());
    // The list must be gone as soon as the click returns; there is no wait in between, which tells
    // this case from the timer's.
    widgetprobe::click(buttonstest::button(bar, "m_pInteractiveBtn"), QPoint(10, 10));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(CoursewareList, InTheOpenClassItOpensRightOfTheToolBar)
{
    enterWithCatalogues(GlobalEnum::ClassTypeOpen);
    const QPoint point = buttonstest::buttonPoint(bar, "m_pKejian");
    CPptSelectView *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The height follows the same centring as beside the bar's left edge, 241 above the button's
    // point, but the list starts at the bar's right edge with no gap.
    EXPECT_EQ(list->pos(), QPoint(bar->geometry().right(), int(std::trunc(point.y() + (50 - 532) / 2.0))));
    EXPECT_TRUE(mediator->popupHideTimer()->isActive());
}

TEST_F(CoursewareList, ChoosingAnotherCoursewareSwitchesTheClassToIt)
{
    enterWithCatalogues();
    CPptSelectView *list = openList();
    ASSERT_NE(list, nullptr);
    // The starting mark matters: the later check that "ppt-501" is no longer selected shows a
    // change only if it was selected before.
    ASSERT_TRUE(tile(list, "0pptppt-501")->getSelect());
    // Set to true here so that finding it false after the switch proves the choice cleared it.
    FeatureButtonsProbe::setPageRequested(mediator, true);

    // The second classical courseware, through the real list (its lock held around the first two
    // signals: a reaction that came back into it would never return).
    qint64 mark = reportlog::mark();
    int since = service().nextSeq();
    clickTile(list, "0pptppt-502");
    QList<QJsonObject> records = listRecords(mark);
    QStringList actions;
    for (const QJsonObject &record : records)
        actions << record.value("content").toObject().value("actionname").toString();
    // The whole sequence is compared, so the order of the four signals is part of the rule: the
    // page information first, then the saved position, the address, and last the change that goes
    // out to the class.
    EXPECT_EQ(actions, (QStringList{"sig_updatePptInfo", "sig_savePptStatus", "sig_changePptUrl", "sig_changePpt"}));
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(contentText(records[0]), QStringLiteral("{\"actionname\":\"sig_updatePptInfo\",\"bInterPPt\":false,"
                                                      "\"currentPage\":1,\"currentStep\":0,\"innerIndex\":0,"
                                                      "\"pptID\":\"ppt-502\",\"pptPageCounts\":8}"));
    EXPECT_EQ(contentText(records[3]), QStringLiteral("{\"actionname\":\"sig_changePpt\",\"innerIndex\":0,\"page\":1,"
                                                      "\"pptid\":\"ppt-502\",\"pptname\":\"Newton's laws\",\"step\":0}"));

    // The text reads id, page, step, inner index, page count and kind: "ppt-502" on page 1, step
    // 0, inner index 0, of 8 pages.
    EXPECT_EQ(FeatureButtonsProbe::pageState(mediator), QStringLiteral("ppt-502 1 0 0 8 classical"));
    EXPECT_FALSE(FeatureButtonsProbe::pageRequested(mediator));
    EXPECT_EQ(window()->requestedUrl(), coursewareaddress::pageUrl(media.pptRoot, QStringLiteral("ppt-502")));
    EXPECT_EQ(window()->currentPage(), 1);
    EXPECT_TRUE(tile(list, "0pptppt-502")->getSelect());
    EXPECT_FALSE(tile(list, "0pptppt-501")->getSelect());
    auto *thumbnails = views->widget<CPptThumbnailView>(ModuleId::PageThumbnails);
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_TRUE(thumbnails->isCollapsed());
    auto *labels = views->widget<CWhiteboardAndCoursewareSwitch>(ModuleId::BoardSwitch);
    ASSERT_NE(labels, nullptr);
    ASSERT_NE(labels->currentLabel(), nullptr);
    EXPECT_EQ(labels->currentLabel()->id(), QStringLiteral("ppt-502"));

    // The class follows: the page change with the catalogue's page size and the own number.
    auto [msgNo, change] = pageChange(since);
    EXPECT_EQ(msgNo, mediator->msgNo());
    EXPECT_EQ(change.value("ppt_id").toString(), QStringLiteral("ppt-502"));
    EXPECT_EQ(change.value("page_num").toInt(), 1);
    EXPECT_EQ(change.value("original_width").toInt(), 1024);
    EXPECT_EQ(change.value("original_height").toInt(), 768);

    // The interactive courseware: its record goes to the window, its base address to the views.
    mark = reportlog::mark();
    since = service().nextSeq();
    // clickTile() asserts that the list is visible, so the button is pressed again before each
    // choice.
    openList();
    clickTile(list, "0pptcw-71");
    records = listRecords(mark);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].value("content").toObject().value("bInterPPt").toBool(), true);
    EXPECT_EQ(FeatureButtonsProbe::pageState(mediator), QStringLiteral("cw-71 1 0 0 3 interactive"));
    EXPECT_EQ(FeatureButtonsProbe::currentCoursewareId(mediator), QStringLiteral("cw-71"));
    // The window held the address of "ppt-502" until this click, so an empty one shows that the
    // switch took it back.
    EXPECT_EQ(window()->requestedUrl(), QString()) << "the window loads the interactive page itself";
    EXPECT_EQ(labels->currentLabel()->id(), QStringLiteral("cw-71"));
    change = pageChange(since).second;
    EXPECT_EQ(change.value("ppt_id").toString(), QStringLiteral("cw-71"));
    EXPECT_EQ(change.value("ppt_type").toInt(), 1) << "interactive courseware";

    // A click on the interactive courseware shown changes nothing.
    mark = reportlog::mark();
    since = service().nextSeq();
    openList();
    clickTile(list, "0pptcw-71");
    // Neither a log record nor a request of any type may follow, so choosing what is already shown
    // stops before the first signal.
    EXPECT_TRUE(listRecords(mark).isEmpty());
    EXPECT_TRUE(requestTypes(since).isEmpty());
}

TEST_F(CoursewareList, TheSavedPositionsReopenACoursewareWhereItWasLeft)
{
    enterWithCatalogues();
    QMap<QString, ppt> cloud;
    // "ppt-502" is put into both maps given to load(), while "ppt-501" is only in the room's. The
    // readings below can thus show that one save reaches both entries.
    cloud.insert(QStringLiteral("ppt-502"), media.ppts.value(QStringLiteral("ppt-502")));
    FeatureButtonsProbe::load(mediator, media, cloud, QStringLiteral("ppt-501"));
    CPptSelectView *list = openList();
    ASSERT_NE(list, nullptr);

    // As a label click saves them, under the list's lock.
    const qint64 mark = reportlog::mark();
    // The arguments are id, page, step and inner index: 2, 1, 3 for "cw-71" is logged as page 2,
    // step 1, innerIndex 3.
    list->savePptStatus(QStringLiteral("ppt-502"), 5, 2, 0);
    list->savePptStatus(QStringLiteral("cw-71"), 2, 1, 3);
    // An id no catalogue knows is logged like the others, which makes three records, but must
    // leave the stored entries alone: "ppt-501" still reads page 1, step 0.
    list->savePptStatus(QStringLiteral("nowhere"), 9, 9, 9);
    EXPECT_EQ(FeatureButtonsProbe::savedPpt(mediator, "ppt-502"), QStringLiteral("5 2"));
    EXPECT_EQ(FeatureButtonsProbe::savedPpt(mediator, "ppt-502", true), QStringLiteral("5 2"));
    EXPECT_EQ(FeatureButtonsProbe::savedPpt(mediator, "ppt-501"), QStringLiteral("1 0"));
    // The interactive courseware keeps a third value, the inner index; the classical entries are
    // read back as page and step only.
    EXPECT_EQ(FeatureButtonsProbe::savedCourseware(mediator, "cw-71"), QStringLiteral("2 1 3"));
    const QList<QJsonObject> records = listRecords(mark);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(contentText(records[1]), QStringLiteral("{\"actionname\":\"sig_savePptStatus\",\"innerIndex\":3,"
                                                      "\"page\":2,\"pptID\":\"cw-71\",\"step\":1}"));

    // The list opened again has the saved positions.
    openList();
    int since = service().nextSeq();
    clickTile(list, "0pptppt-502");
    EXPECT_EQ(FeatureButtonsProbe::pageState(mediator), QStringLiteral("ppt-502 5 2 0 8 classical"));
    QJsonObject change = pageChange(since).second;
    EXPECT_EQ(change.value("page_num").toInt(), 5);
    EXPECT_EQ(change.value("page_step").toInt(), 2) << QJsonDocument(change).toJson().toStdString();

    since = service().nextSeq();
    openList();
    clickTile(list, "0pptcw-71");
    // Here the two threes differ in meaning: the first is the saved inner index, the second the
    // page count. The same inner index must reach the class as "inner_index".
    EXPECT_EQ(FeatureButtonsProbe::pageState(mediator), QStringLiteral("cw-71 2 1 3 3 interactive"));
    change = pageChange(since).second;
    EXPECT_EQ(change.value("page_num").toInt(), 2);
    EXPECT_EQ(change.value("inner_index").toInt(), 3) << QJsonDocument(change).toJson().toStdString();
}

TEST_F(CoursewareList, MediaTilesAndTheCloudDiskSendTheirNotifications)
{
    enterWithCatalogues();
    CPptSelectView *list = openList();
    ASSERT_NE(list, nullptr);
    const video film = media.videos.first();
    const audio sound = media.audios.first();

    qint64 mark = reportlog::mark();
    clickTile(list, QStringLiteral("1ved") + film.video_id);
    clickTile(list, QStringLiteral("2aud") + sound.audio_id);
    // One take() covers both clicks, so their order is checked as well. The video is sent with its
    // high-quality source and each text is made of name, address and id.
    EXPECT_EQ(sent.take(), (QStringList{
                               QStringLiteral("video_change:%1|%2|%3").arg(film.video_name, film.video_src_high, film.video_id),
                               QStringLiteral("audio_change:%1|%2|%3").arg(sound.audio_name, sound.audio_src, sound.audio_id)}));
    QList<QJsonObject> records = listRecords(mark);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(contentText(records[0]),
              QStringLiteral("{\"actionname\":\"sig_changeMedia\",\"id\":\"%1\",\"name\":\"%2\",\"type\":1,\"url\":\"%3\"}")
                  .arg(film.video_id, film.video_name, film.video_src_high));
    EXPECT_EQ(FeatureButtonsProbe::pageState(mediator), QStringLiteral("ppt-501 1 0 0 15 classical"))
        << "a media tile leaves the courseware";

    // A kind of tile the players do not know is only recorded.
    mark = reportlog::mark();
    // Emitted straight from the list because no tile has this kind; the tiles above send 1 for a
    // video and 2 for an audio.
    emit list->sig_changeMedia(3, QStringLiteral("https://media.example/x.swf"), QStringLiteral("x.swf"),
                               QStringLiteral("f-1"));
    EXPECT_TRUE(sent.take().isEmpty());
    EXPECT_EQ(listRecords(mark).size(), 1);

    // The cloud-disk button under the tiles.
    ClickableLabel *cloudDisk = nullptr;
    // The media tiles are clickable labels too, so the search leaves them out by type; what
    // remains under the list is the button.
    for (ClickableLabel *label : list->findChildren<ClickableLabel *>()) {
        if (!qobject_cast<CMediaClickable *>(label))
            cloudDisk = label;
    }
    ASSERT_NE(cloudDisk, nullptr);
    mark = reportlog::mark();
    widgetprobe::click(cloudDisk, QPoint(20, 10));
    EXPECT_EQ(sent.take(), QStringList{"open_cloud_disk:true"});
    records = listRecords(mark);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(contentText(records[0]), QStringLiteral("{\"actionname\":\"sig_cloudDiskClicked\"}"));
}

TEST_F(CoursewareList, ThePictureOfTheListBesideTheToolBar)
{
    // Has to exist before the room is entered, so that the widgets take their texts from it, and
    // it lasts until the picture is saved.
    gallery::Translation translation(QStringLiteral("tavora_en_US"));
    enterWithCatalogues();
    // The teaching area alone: the courseware window and the tool bar.
    for (int id : {ModuleId::PageBar, ModuleId::GoToPageBar, ModuleId::PageThumbnails, ModuleId::ThumbnailToggle,
                   ModuleId::CoursewareRefresh, ModuleId::BoardSwitch, ModuleId::UndoRedo, ModuleId::ScreenShotButton,
                   ModuleId::PublishQuestion, ModuleId::InteractiveQuestionIndex}) {
        // An id without a widget in this class type's layout gives null and is passed over.
        if (auto *widget = views->widget<QWidget>(id))
            widget->hide();
    }

    // The second courseware chosen: the window shows its first page, the list marks it.
    CPptSelectView *list = openList();
    ASSERT_NE(list, nullptr);
    // Taken before the click, so that the end of loading reported for the courseware shown earlier
    // is not mistaken for the chosen one's.
    const int since = service().nextSeq();
    clickTile(list, "0pptppt-502");
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // The service records the calls the courseware page makes. The page counts as shown
            // once a "send" call has "pptLoadingEnd" in its first argument; the events are read
            // afresh on each try.
            for (const QJsonValue &call : service().events({{"event", "courseware_page_call"}, {"fn", "send"}}, since)) {
                if (call.toObject().value("args").toArray().at(0).toString().contains(QLatin1String("pptLoadingEnd")))
                    return true;
            }
            return false;
        },
        30000))
        << "the window shows the chosen courseware";
    openList();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            for (const QString &key : list->itemKeys()) {
                // The pictures arrive one by one, so every tile is asked again until all have
                // theirs. Audio tiles are left out of the wait.
                if (!key.startsWith(QLatin1String("2aud")) && !tile(list, key)->thumbnail())
                    return false;
            }
            return true;
        },
        20000));
    // The list must stay open for the picture: the hide timer runs from the opening and could end
    // during the pause that follows.
    mediator->popupHideTimer()->stop();
    // The condition is never met, so this is a plain pause of 1500 ms that keeps events running;
    // its false result is expected and ignored.
    testsupport::waitUntil([] { return false; }, 1500); // the page's pictures paint
    // The list is a child of the main window, so one grab of that window has both. An empty return
    // from save() means no picture was written.
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-courseware-list-open"), topWidget.grab()).isEmpty());
}
