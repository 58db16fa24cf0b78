// Pictures of the teaching area for a person to look at (build/tests/gallery, or
// TAVORA_GALLERY_DIR; copies in docs/): a teacher's courseware page of the service as the page
// change brings it, with the bars around it, and the confirmation asked before leaving a page
// with an interactive question, in English.
#include "dialogtestsupport.h"
#include "pagetestsupport.h"

#include <ppt/pptwindow.h>

#include <whiteboard/cbasepptoolbar.h>

#include <app/moduleids.h>
#include <corekit/imoduleview.h>
#include <corekit/popupdialog.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QPainter>

#include <gtest/gtest.h>

using pagetest::PageTest;

namespace {

// The viewer page's card.
const QColor CardCream(0xfa, 0xfa, 0xf5);

bool showsCard(QWidget *widget)
{
    return testsupport::waitUntil(
        [&] {
            const QImage shot = widgetprobe::shot(widget);
            return widgetprobe::countNear(shot, shot.rect(), CardCream, 4) > shot.width() * shot.height() / 4;
        },
        30000);
}

class PptPagesGallery : public PageTest
{
protected:
    // The teaching area's views where the main window's layout of class type 1 puts them, on
    // its blue ground.
    void layOut()
    {
        QPalette ground = topWidget.palette();
        ground.setColor(QPalette::Window, QColor(0x00, 0x74, 0xc8));
        topWidget.setPalette(ground);
        topWidget.setAutoFillBackground(true);
        const auto place = [&](int moduleId, int x, int y) {
            auto *widget = views->widget<QWidget>(moduleId);
            if (kxmoduleview::IModuleView *view = views->view(moduleId))
                view->setViewGeometry(x, y, widget ? widget->width() : 0, widget ? widget->height() : 0);
        };
        views->view(ModuleId::Courseware)->setViewGeometry(70, 16, 1000, 610);
        place(ModuleId::BoardSwitch, 12, 16);
        place(ModuleId::DrawingToolBar, 1084, 16);
        place(ModuleId::CoursewareRefresh, 1084, 440);
        place(ModuleId::ScreenShotButton, 1180, 440);
        place(ModuleId::UndoRedo, 1084, 490);
        place(ModuleId::PublishQuestion, 1084, 540);
        place(ModuleId::PageBar, 1084, 600);
        place(ModuleId::GoToPageBar, 470, 650);
        place(ModuleId::ThumbnailToggle, 74, 650);
        place(ModuleId::PageThumbnails, 70, 500);
    }
};

} // namespace

TEST_F(PptPagesGallery, TheTeachingAreaOnACoursewarePage)
{
    gallery::Translation translation(QStringLiteral("tavora_en_US"));
    ASSERT_TRUE(translation.loaded());
    setCurrent({{"current_page", 3}});
    enter(QStringLiteral("1001"));
    ASSERT_TRUE(showsCard(window())) << "the viewer page did not show";
    // The teacher shows both animation steps of page 3 as the page bar does: the answer moves
    // the viewer page.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    mediator->slot_sendChangePptPage(QStringLiteral("ppt-501"), 3, 2);
    settle(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().pageStepCounts() == 2; }))
        << "the viewer page did not answer the step";
    layOut();
    testsupport::waitUntil([] { return false; }, 500);

    const QPixmap area = topWidget.grab();
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-teaching-area"), area).isEmpty());
}

TEST_F(PptPagesGallery, TheTurnConfirmation)
{
    gallery::Translation translation(QStringLiteral("tavora_en_US"));
    ASSERT_TRUE(translation.loaded());
    setCurrent({{"current_id", "cw-71"}, {"current_name", "Forces quiz"}, {"current_ppt_type", 1},
                {"current_page", 2}, {"current_page_count", 3}});
    enter(QStringLiteral("1001"));

    QPixmap picture;
    widgetprobe::whenShown("KXConfirmDialog", [&](QWidget *dialog) {
        testsupport::waitUntil([] { return false; }, 200);
        picture = dialog->grab();
        dialogtest::press(dialogtest::button(dialog, QStringLiteral("cancel")));
    });
    pageBar()->slot_rightBtnClicked();
    deliver();
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-turn-confirmation"), picture).isEmpty());
}
