// Pictures of the main window as the program shows it, through the application mediator: the
// landing screen and each class type, with a labelled stand-in in every module area, and the
// recording frame of an open class that has not begun (build/tests/gallery, or TAVORA_GALLERY_DIR).
#include "apptestsupport.h"
#include "basemainwindow.h"
#include "mainwindowstate.h"
#include "mediatorfixture.h"
#include "placeholderview.h"

#include <app/moduleids.h>

#include <common/classtitle.h>

#include <corekit/datasingleton.h>

#include <testsupport/waituntil.h>

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using Placement = PlaceholderView::Placement;

struct Stand
{
    int id;
    const char *label;
    QSize size;
    Placement placement;
};

// What each class type shows; the thumbnails (29), the second camera (32) and the screen-shot
// result (37) are left out: they cover the board only while they are asked for.
const QList<Stand> TypeOne{
    {2, "courseware", {}, Placement::Follow},         {3, "drawing tools", {48, 360}, Placement::Move},
    {5, "page bar", {180, 36}, Placement::Move},       {8, "teacher camera", {}, Placement::Follow},
    {11, "chat", {}, Placement::Follow},               {41, "thumbs", {}, Placement::Follow},
    {6, "go to page", {140, 32}, Placement::Move},     {4, "board switch", {}, Placement::Follow},
    {17, "class begin", {300, 120}, Placement::Move},  {18, "recording time", {160, 30}, Placement::Move},
    {28, "video tab", {}, Placement::Follow},
};
// The teacher camera has the size of a small tile in a 1920 x 1040 window, 224 x 126. The board
// switch follows its layout but still has a size here, as the type 2 layout gives it a width of 40
// and a height of 0.
const QList<Stand> TypeTwo{
    {2, "courseware", {}, Placement::Follow},         {3, "drawing tools", {48, 360}, Placement::Move},
    {10, "video strip", {}, Placement::Follow},       {8, "teacher camera", {224, 126}, Placement::Move},
    {11, "chat", {}, Placement::Follow},               {5, "page bar", {180, 36}, Placement::Move},
    {7, "raise hands", {56, 56}, Placement::Move},     {17, "class begin", {300, 120}, Placement::Move},
    {18, "recording time", {160, 30}, Placement::Move}, {28, "video tab", {}, Placement::Follow},
    {4, "board switch", {40, 160}, Placement::Follow}, {33, "refresh", {96, 28}, Placement::Move},
};
const QList<Stand> TypeThree{
    {2, "courseware", {}, Placement::Follow},          {3, "drawing tools", {48, 360}, Placement::Move},
    {5, "page bar", {180, 36}, Placement::Move},        {8, "teacher camera", {320, 180}, Placement::Move},
    {9, "co-streaming student", {240, 135}, Placement::Move}, {11, "chat", {}, Placement::Follow},
    {41, "thumbs", {}, Placement::Follow},              {6, "go to page", {140, 32}, Placement::Move},
    {4, "board switch", {}, Placement::Follow},         {17, "class begin", {300, 120}, Placement::Move},
    {18, "recording time", {160, 30}, Placement::Move}, {34, "questionnaire", {90, 40}, Placement::Move},
    {35, "undo redo", {90, 40}, Placement::Move},       {33, "refresh", {96, 28}, Placement::Move},
    {36, "screen shot", {70, 28}, Placement::Move},     {39, "publish", {110, 28}, Placement::Move},
    {40, "question index", {190, 28}, Placement::Move}, {38, "mic level", {110, 28}, Placement::Move},
    {31, "camera switch", {100, 28}, Placement::Move},  {28, "video tab", {}, Placement::Follow},
};

class Pictures : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The application may have deleted a view by now. Its QPointer is then null, and deleting
        // null does nothing. This runs before the fixture member is destroyed, and also after a
        // failed ASSERT.
        for (QPointer<QWidget> &view : views)
            delete view.data();
    }

    void show(const QList<Stand> &stands)
    {
        for (const Stand &s : stands) {
            auto *view = new PlaceholderView(s.id, QLatin1String(s.label), s.size.isEmpty() ? QSize(120, 60) : s.size,
                                             s.placement);
            // Stored before the application hears of the view, so TearDown can reach it whatever
            // happens next.
            views.append(view);
            // The record lives on the stack for one turn of the loop, so a receiver must not keep
            // its address after send returns.
            ModuleViewInfo record(view, s.id);
            MediatorFixture::send("add_moduleview", &record);
        }
    }
    // Lets the windows paint, then takes the screen.
    static void take(const char *name)
    {
        // The condition is never true, so this waits the full 400 ms while events are handled; the
        // result is ignored on purpose.
        testsupport::waitUntil([] { return false; }, 400);
        // EXPECT and not ASSERT: one picture that cannot be saved does not stop the others.
        EXPECT_TRUE(apptest::saveScreenToGallery(QLatin1String(name))) << name;
    }

    MediatorFixture fixture;
    QList<QPointer<QWidget>> views;
};

} // namespace

TEST_F(Pictures, TheLandingScreenAndEachClassType)
{
    DataSingleton *data = DataSingleton::Instance();
    BaseMainWindow *window = fixture.logIn();
    ASSERT_NE(window, nullptr);
    // The login's title and badge, then the landing panels.
    auto *title = new ClassTitle(QStringLiteral("Fractions, lesson 3"));
    views.append(title);
    ModuleViewInfo titleRecord(title, ModuleId::ClassTitle);
    MediatorFixture::send("add_moduleview", &titleRecord);
    // Has to be stored before a room is entered: the layouts set the recording time 10 to the
    // right of the title's right edge, and an old rectangle would put it elsewhere.
    data->setClassTitleRect(title->frameGeometry());
    show({{12, "user", {60, 60}, Placement::Move},
          {15, "personal panel", {}, Placement::Follow},
          {16, "schedule page", {}, Placement::Follow}});
    // Without a visible window the pictures would show nothing of use, so the test stops here
    // after 5 seconds.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->isVisible(); }, 5000));
    take("tavora-main-landing");

    const struct
    {
        GlobalEnum::ClassType type;
        // A reference to one of the lists above, which live as long as the program, so the table
        // copies nothing.
        const QList<Stand> &stands;
        const char *picture;
    } types[] = {{GlobalEnum::ClassTypeOVN, TypeOne, "tavora-main-class-type-1"},
                 {GlobalEnum::ClassTypeOVS, TypeTwo, "tavora-main-class-type-2"},
                 {GlobalEnum::ClassTypeOpen, TypeThree, "tavora-main-class-type-3"}};
    // Needed before the open class is laid out: without a mode its layout leaves the camera
    // windows unplaced and keeps the old recording rectangle.
    data->setClassRecordingMode(GlobalEnum::RecordingWindow);
    for (const auto &t : types) {
        // An open class not yet begun shows the recording frame around the board.
        fixture.enterRoom(t.type, t.type == GlobalEnum::ClassTypeOpen ? GlobalEnum::LiveNotBegun : GlobalEnum::LiveBegun);
        show(t.stands);
        take(t.picture);
        // The class types share ids such as 2, 3 and 11, so this type's views are taken out before
        // the next type adds its own. The entries in views stay until TearDown.
        for (const Stand &s : t.stands)
            window->removeModuleViews(s.id);
        // Each turn leaves the room it entered, so the next enterRoom starts from outside a class.
        MediatorFixture::send("leave_liveroom");
    }
}
