// The views around the courseware window against the classroom service: the thumbnails' pictures
// from the service's courseware hosts over verified TLS (the resize query answered with the small
// picture), and the teaching area's frame holding the real courseware window with a service page,
// with its picture for the gallery and docs/.
#include "windowtestsupport.h"

#include <ppt/canpublishflagbtn.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/ppttabview.h>
#include <ppt/pptwindow.h>
#include <player/kxwebengineview.h>

#include <corekit/commonconstants.h>
#include <corekit/globalenum.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QJsonArray>

using namespace windowtest;
using testsupport::waitUntil;

namespace {

// Looks the button up by its id, so the order of the view's child widgets does not matter. A page
// without a button gives null.
CanPublishFlagBtn *thumbnail(CPptThumbnailView *view, int page)
{
    // The id is the page number padded with zeros to ten decimal digits, so page 3 is looked up as
    // "0000000003".
    const QString key = QStringLiteral("%1").arg(page, 10, 10, QLatin1Char('0'));
    for (CanPublishFlagBtn *button : view->findChildren<CanPublishFlagBtn *>()) {
        if (button->getBtnID() == key)
            return button;
    }
    return nullptr;
}

// Accepts a button that does not exist yet, so it can be polled while the view is loading. True
// says only that an icon is set, not whose picture it is.
bool hasPicture(CPptThumbnailView *view, int page)
{
    const CanPublishFlagBtn *button = thumbnail(view, page);
    return button && button->getIcon(ClickableLabel::NormalIcon);
}

// The window leaves the frame before the frame goes: the fixture owns it.
struct TakenBack
{
    PPTWindow *window;
    // Qt deletes children together with their parent, so a window still parented to the frame
    // would be deleted there and once more by the fixture's smart pointer.
    ~TakenBack() { window->setParent(nullptr); }
};

} // namespace

using PptPageViewsInClass = WindowTest;

TEST_F(PptPageViewsInClass, ThumbnailsOfBothKindsFromTheCoursewareHost)
{
    const QImage fallback(QStringLiteral(":res/ppt/instruments-icons/defaultpptnail.png"));
    struct Kind
    {
        const char *name;
        bool interactive;
        QString root;
        QString id;
        // The classical root lacks the id, so the path is root, "/ppt-501" and "/image/1.jpg". The
        // interactive root already ends in "cw-71/", and the page follows as a two-digit folder,
        // "01/assets/thumbnail.png".
        QString firstPath;
    } kinds[] = {
        {"classical", false, hostUrl(QStringLiteral("ppt_cn")) + QStringLiteral("/ppt"), QStringLiteral("ppt-501"),
         QStringLiteral("/ppt/ppt-501/image/1.jpg")},
        {"interactive", true, hostUrl(QStringLiteral("ppt_cn")) + QStringLiteral("/reactive/cw-71/"),
         QStringLiteral("cw-71"), QStringLiteral("/reactive/cw-71/01/assets/thumbnail.png")},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        // Taken before the view exists, so the second kind's check does not count requests made
        // for the first.
        const int since = service().nextSeq();
        widgetprobe::Window window(QSize(200, 560));
        auto *view = new CPptThumbnailView(QStringLiteral(":/res/ppt/instruments-icons/pptThumbnail.png"), 20, 20, 10,
                                           500, 2, &window);
        view->setScrollBarStyleSheet(UiStyle::ThinScrollBarStyle);
        view->setViewGeometry(10, 10, 0, 500);
        view->show();
        view->setInterActivePPt(k.interactive);
        view->setCoursewareRoot(k.root);
        view->setCurrentCoursewareId(k.id);
        view->setPageCount(3);
        view->setCurrentPage(1);
        view->setViewShow(true);
        ASSERT_TRUE(waitUntil([&] { return hasPicture(view, 1) && hasPicture(view, 3); }, 30000));

        const QJsonArray asked = requests({{QStringLiteral("path"), k.firstPath}}, since);
        // Exactly one request: loading page 1's picture twice would fail here.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.at(0).toObject().value(QStringLiteral("query")).toString().startsWith(
            QStringLiteral("x-oss-process=image/resize,m_fill,h_90,w_120")));
        EXPECT_EQ(asked.at(0).toObject().value(QStringLiteral("status")).toInt(), 200);
        const QImage shown = thumbnail(view, 2)->getIcon(ClickableLabel::NormalIcon)->toImage();
        // The service is asked for 120 by 90 and the button holds 112 by 84; both are 4:3, so
        // nothing is distorted.
        EXPECT_EQ(shown.size(), QSize(112, 84));
        // An icon being set does not rule out the default picture, hence the comparison of one
        // pixel with it.
        EXPECT_NE(shown.pixel(20, 60), fallback.pixel(20, 60)) << "the service's picture, not the default one";
    }
}

TEST_F(PptPageViewsInClass, TheFrameHoldsTheCoursewareWindow)
{
    // A window that was never a shown window of its own, as the mediator makes it for the frame
    // (a shown top-level window keeps its layout's minimum size).
    m_window = std::make_unique<PPTWindow>(nullptr);
    gallery::Translation english(QStringLiteral("tavora_en_US"));
    widgetprobe::Window window(QSize(800, 620));
    auto *frame = new PPTTabView(1, QSize(740, 560), 10, &window);
    frame->addWidget(m_window.get());
    // Declared after the outer window, so it is destroyed first and takes the courseware window
    // out before the frame is deleted as that window's child.
    TakenBack takenBack{m_window.get()};
    // Index 1 shows the widget added above; index 0, used further down, shows the tip page
    // instead.
    frame->setCurrentIndex(1, GlobalEnum::LiveBegun);
    frame->setViewGeometry(30, 30, 740, 560);
    frame->show();
    // The frame's 740 by 560 less 10 on each side gives 720 by 540. The geometry is relative to
    // the parent, so the frame's own offset of 30 does not appear in it.
    EXPECT_EQ(m_window->geometry(), QRect(10, 10, 720, 540));
    EXPECT_EQ(m_window->findChild<KxWebEngineView *>()->size(), QSize(720, 540));

    loadViewer(QStringLiteral("ppt-501"), 2);
    // The condition never holds, so this is a plain wait of half a second whose result is ignored.
    testsupport::waitUntil([] { return false; }, 500); // the page painted
    gallery::Sheet sheet(QStringLiteral("The teaching area's frame"), 1560);
    const QPixmap withWindow = frame->grab();
    EXPECT_FALSE(gallery::save(QStringLiteral("ppt-frame-window"), withWindow).isEmpty());
    sheet.add(QStringLiteral("the courseware window with page 2 of the service"), withWindow);

    frame->setCurrentIndex(0, GlobalEnum::LiveBegun);
    EXPECT_FALSE(m_window->isVisible());
    testsupport::waitUntil([] { return false; }, 100);
    const QPixmap withTip = frame->grab();
    EXPECT_FALSE(gallery::save(QStringLiteral("ppt-frame-tip"), withTip).isEmpty());
    sheet.add(QStringLiteral("the tip page while the teacher is away"), withTip);
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-ppt-frame"), sheet.finish()).isEmpty());

    // Going to the tip page only hid the courseware window; the same window has to come back
    // without being added again.
    frame->setCurrentIndex(1, GlobalEnum::LiveBegun);
    EXPECT_TRUE(m_window->isVisible());
}
