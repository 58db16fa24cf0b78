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

class PptPagesGallery : public PageTest
{
};

} // namespace

TEST_F(PptPagesGallery, TheTeachingAreaOnACoursewarePage)
{
    gallery::Translation translation(QStringLiteral("tavora_en_US"));
    ASSERT_TRUE(translation.loaded());
    setCurrent({{"current_page", 3}});
    enter(QStringLiteral("1001"));
    ASSERT_TRUE(pagetest::showsViewerCard(window())) << "the viewer page did not show";
    // The teacher shows both animation steps of page 3 as the page bar does: the answer moves
    // the viewer page.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    mediator->slot_sendChangePptPage(QStringLiteral("ppt-501"), 3, 2);
    settle(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().pageStepCounts() == 2; }))
        << "the viewer page did not answer the step";
    layOutTeachingArea();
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
