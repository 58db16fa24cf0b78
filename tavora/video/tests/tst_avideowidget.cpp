// The OpenGL video widget: its frame copy, its signals, and what it draws (grabbed under Xvfb,
// pictures in the gallery), also of a simulated student's video through the partner.
#include "videofixture.h"
#include "videopictures.h"

#include "agorartcengine.h"
#include "avideowidget.h"
#include "videopartneragora.h"

#include <testsupport/waituntil.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <memory>

using namespace videotest;

namespace {

// Geometry is compared first, so the plane loop runs only on frames of matching size and strides.
// The size test in front of memcmp keeps an empty plane, whose buffer may have no bytes to point
// to, out of the comparison.
bool samePlanes(const KXVideoFrame &a, const KXVideoFrame &b)
{
    if (!a.sameGeometry(b))
        return false;
    for (int plane = 0; plane < 3; ++plane) {
        if (a.planeSize(plane) != b.planeSize(plane) ||
            (a.planeSize(plane) && std::memcmp(a.buffer(plane), b.buffer(plane), a.planeSize(plane)) != 0))
            return false;
    }
    return true;
}

// Shows the widget and waits up to five seconds for its window to be exposed. The handle is asked
// of window(), because a child widget normally has none of its own, and it can be null until the
// native window exists. False means the time ran out, so callers assert on it before they grab
// pictures.
bool shown(QWidget &widget)
{
    widget.show();
    return testsupport::waitUntil([&] { return widget.window()->windowHandle() && widget.window()->windowHandle()->isExposed(); }, 5000);
}

// The colour at a point given in fractions of the picture.
QColor at(const QImage &image, double x, double y)
{
    // The clamp keeps a fraction of 1.0 inside the image: on a width of 320 it gives 320, which
    // becomes 319.
    return image.pixelColor(qBound(0, int(x * image.width()), image.width() - 1),
                            qBound(0, int(y * image.height()), image.height() - 1));
}

// A widget that notes, in one list, its resize signal and the base class's resize handling.
class NotingWidget : public AVideoWidget
{
public:
    using AVideoWidget::AVideoWidget;
    // Null until a test sets it, so the resizes of the first show go unrecorded. The list belongs
    // to the test and must outlive its use here.
    QStringList *notes = nullptr;

protected:
    // Called from QOpenGLWidget's own resize handling, so the moment of this note shows when that
    // handling ran relative to the signal. It does not call on to AVideoWidget's resizeGL.
    void resizeGL(int w, int h) override
    {
        if (notes)
            notes->append(QStringLiteral("base %1x%2").arg(w).arg(h));
    }
};

} // namespace

// Each case delivers two frames to a fresh widget that is never shown, so copy and signal must
// work without a window or any painting.
TEST(VideoWidgetFrames, TheCopyReplacedByANewGeometry)
{
    struct Geometry
    {
        int width, height, strideY, strideU, strideV;
    };
    struct Case
    {
        const char *name;
        Geometry first, second;
    };
    // Each case changes one thing that a reused buffer could get wrong. In the V stride case only
    // that stride grows, from 160 to 192, so a check of size and Y stride alone would miss it. In
    // the last case nothing but the content changes.
    const Case cases[] = {
        {"a new size", {320, 180, 320, 160, 160}, {640, 360, 640, 320, 320}},
        {"a wider Y stride", {320, 180, 320, 160, 160}, {320, 180, 384, 160, 160}},
        {"a wider V stride", {320, 180, 320, 160, 160}, {320, 180, 320, 160, 192}},
        {"a smaller size", {640, 360, 640, 320, 320}, {160, 90, 160, 80, 80}},
        {"the same geometry", {320, 180, 320, 160, 160}, {320, 180, 320, 160, 160}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AVideoWidget widget(320, 180);
        int delivered = 0;
        QObject::connect(&widget, &AVideoWidget::frameDelivered, [&] { ++delivered; });
        const Geometry &a = c.first;
        const Geometry &b = c.second;
        EXPECT_TRUE(widget.frameCopy().isEmpty()) << "nothing before the first frame";
        EXPECT_EQ(widget.deliverFrame(solidFrame(a.width, a.height, a.strideY, a.strideU, a.strideV, kRed), 0, false), 0);
        // Other colours than the first frame, so bytes left over from it make the comparison fail
        // even when the geometry is the same.
        const KXVideoFrame next = solidFrame(b.width, b.height, b.strideY, b.strideU, b.strideV, kBlue, kGreen);
        // The rotation of 90 and the mirror flag must leave the copy untouched, since it is
        // compared with the frame as delivered.
        EXPECT_EQ(widget.deliverFrame(next, 90, true), 0);
        EXPECT_TRUE(samePlanes(widget.frameCopy(), next));
        EXPECT_EQ(delivered, 2);
    }
}

TEST(VideoWidgetFrames, AZeroWidthFrameIsKeptAndNotDrawn)
{
    AVideoWidget widget(320, 180);
    ASSERT_TRUE(shown(widget));
    int delivered = 0;
    QObject::connect(&widget, &AVideoWidget::frameDelivered, [&] { ++delivered; });
    EXPECT_EQ(widget.deliverFrame(KXVideoFrame(0, 180, 0, 0, 0), 0, false), 0);
    EXPECT_EQ(delivered, 1);
    // Width 0 with height 180 tells the kept frame from one that was dropped.
    EXPECT_EQ(widget.frameCopy().width(), 0);
    EXPECT_EQ(widget.frameCopy().height(), 180);
    widget.grabFramebuffer();   // painted without a picture, and without building the renderer's state from it

    // A real frame afterwards is drawn as usual.
    widget.deliverFrame(quadrantFrame(320, 180), 0, false);
    const QImage picture = widget.grabFramebuffer();
    EXPECT_TRUE(nearColour(at(picture, 0.25, 0.25), Qt::red)) << at(picture, 0.25, 0.25).name().toStdString();
}

TEST(VideoWidgetSignals, ResizeBeforeTheBase)
{
    QStringList notes;
    NotingWidget widget(320, 180);
    ASSERT_TRUE(shown(widget));
    // Set only after the widget is exposed, so that the first two notes belong to the resize
    // below.
    widget.notes = &notes;
    QObject::connect(&widget, &AVideoWidget::viewSizeChanged,
                     [&](int w, int h) { notes.append(QStringLiteral("signal %1x%2").arg(w).arg(h)); });
    widget.resize(400, 300);
    // Asserted, because at(0) and at(1) need both entries. More may follow, so the count is a
    // minimum.
    ASSERT_GE(notes.size(), 2);
    EXPECT_EQ(notes.at(0), QStringLiteral("signal 400x300"));
    EXPECT_EQ(notes.at(1), QStringLiteral("base 400x300"));
}

// The widget is on the heap so that the test picks the moment of its destruction. Comparing the
// whole list also proves that neither frameDelivered nor viewSizeChanged fires on the way.
TEST(VideoWidgetSignals, InvalidatedLastWithTheRendererGone)
{
    QStringList notes;
    auto *widget = new AVideoWidget(320, 180);
    ASSERT_TRUE(shown(*widget));
    widget->deliverFrame(quadrantFrame(320, 180), 0, false);
    // Painting the frame puts the renderer to use, so that its absence later means it was torn
    // down.
    widget->grabFramebuffer();
    QObject::connect(widget, &AVideoWidget::frameDelivered, [&] { notes.append(QStringLiteral("frameDelivered")); });
    QObject::connect(widget, &AVideoWidget::viewSizeChanged, [&] { notes.append(QStringLiteral("viewSizeChanged")); });
    QObject::connect(widget, &AVideoWidget::widgetInvalidated, [&] {
        notes.append(widget->hasRenderer() ? QStringLiteral("invalidated with a renderer") : QStringLiteral("invalidated"));
    });
    // QObject emits this from its own destructor, when the AVideoWidget part is already gone, so
    // the slot must not touch the widget.
    QObject::connect(widget, &QObject::destroyed, [&] { notes.append(QStringLiteral("destroyed")); });
    delete widget;
    EXPECT_EQ(notes, (QStringList{QStringLiteral("invalidated"), QStringLiteral("destroyed")}));
}

TEST(VideoWidgetPictures, UprightAndNotMirrored)
{
    AVideoWidget widget(320, 180);
    ASSERT_TRUE(shown(widget));
    widget.deliverFrame(quadrantFrame(320, 180), 180, true);   // rotation and mirroring are not used
    const QImage picture = widget.grabFramebuffer();
    saveToGallery(picture, QStringLiteral("video-widget-quadrants"));
    struct Point
    {
        double x, y;
        QColor colour;
    };
    // The points are the quadrants' centres, away from the edges where colours blend. Four
    // different colours expose any turn or flip: turned by 180 degrees the top left would be
    // white, mirrored it would be green, and with both it would be blue.
    const Point points[] = {{0.25, 0.25, Qt::red}, {0.75, 0.25, Qt::green}, {0.25, 0.75, Qt::blue}, {0.75, 0.75, Qt::white}};
    for (const Point &p : points) {
        SCOPED_TRACE(p.colour.name().toStdString());
        EXPECT_TRUE(nearColour(at(picture, p.x, p.y), p.colour)) << at(picture, p.x, p.y).name().toStdString();
    }
}

TEST(VideoWidgetPictures, PaddedRowsShowNothingBeyondTheWidth)
{
    AVideoWidget widget(320, 180);
    ASSERT_TRUE(shown(widget));
    widget.deliverFrame(solidFrame(320, 180, 384, 192, 192, kBlack, kWhite), 0, false);
    const QImage picture = widget.grabFramebuffer();
    // The right edge is the telling point. If the whole stride of 384 were stretched over the
    // view, 0.99 would fall on column 380, beyond the 320 of the picture, and show white.
    for (double x : {0.01, 0.5, 0.99}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(nearColour(at(picture, x, 0.5), Qt::black)) << at(picture, x, 0.5).name().toStdString();
    }
}

// The bands are 40 pixels wide. A 240x180 view keeps the scale at 1 and cuts 40 columns from each
// side, exactly the bands. A 320x120 view cuts 30 rows from top and bottom instead, so the bands
// stay.
TEST(VideoWidgetPictures, FillKeepsTheAspectAndCutsWhatOverflows)
{
    struct Case
    {
        const char *name;
        QSize view;
        bool bandsShown;
    };
    // A 16:9 frame with bands of an eighth of its width at both sides.
    const Case cases[] = {{"the same aspect", {320, 180}, true}, {"a 4:3 view", {240, 180}, false}, {"a wider view", {320, 120}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AVideoWidget widget(c.view.width(), c.view.height());
        ASSERT_TRUE(shown(widget));
        widget.deliverFrame(bandedFrame(320, 180, kBlue, kGreen), 0, false);
        const QImage picture = widget.grabFramebuffer();
        saveToGallery(picture, QStringLiteral("video-widget-fill-%1x%2").arg(c.view.width()).arg(c.view.height()));
        EXPECT_TRUE(nearColour(at(picture, 0.5, 0.5), Qt::blue));
        // Compared with the expected flag, so a band that shows where it should be cut fails too.
        EXPECT_EQ(nearColour(at(picture, 0.02, 0.5), Qt::green), c.bandsShown) << at(picture, 0.02, 0.5).name().toStdString();
        EXPECT_EQ(nearColour(at(picture, 0.98, 0.5), Qt::green), c.bandsShown);
    }
}

TEST(VideoWidgetPictures, MovedIntoAnotherWindow)
{
    QWidget first;
    QWidget second;
    auto *widget = new AVideoWidget(320, 180, &first);
    ASSERT_TRUE(shown(first));
    widget->deliverFrame(solidFrame(320, 180, 320, 160, 160, kRed), 0, false);
    EXPECT_TRUE(nearColour(at(widget->grabFramebuffer(), 0.5, 0.5), Qt::red));

    // A new window gives the widget a new context: the renderer builds its objects again.
    widget->setParent(&second);
    // setParent hides a widget, even one that was visible, so it has to be shown again. Ownership
    // has passed to the second window as well.
    widget->show();
    ASSERT_TRUE(shown(second));
    widget->deliverFrame(solidFrame(320, 180, 320, 160, 160, kBlue), 0, false);
    EXPECT_TRUE(nearColour(at(widget->grabFramebuffer(), 0.5, 0.5), Qt::blue));
}

class VideoWidgetInRoom : public RoomTest
{
};

TEST_F(VideoWidgetInRoom, AStudentsColourShows)
{
    const QString channel = enterAs(QStringLiteral("1002"));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *widget = new AVideoWidget(320, 180);
    widget->setFixedSize(320, 180);
    layout->addWidget(widget);
    ASSERT_TRUE(shown(window));

    // Declared after the widget: released (no frame comes any more) before the widget goes.
    VideoPartnerAgora partner;
    partner.init();
    // The direct connection runs the lambda in the thread that emits the frame, so deliverFrame
    // may be called outside the GUI thread. Connecting before the join means no early frame is
    // missed.
    QObject::connect(&partner, &VideoPartnerBase::videoFrame, widget, [widget](const KXVideoFrame &frame, const QString &uid) {
        if (uid == QStringLiteral("2001"))
            widget->deliverFrame(frame, 0, false);
    }, Qt::DirectConnection);
    ASSERT_TRUE(partner.join());
    addStudent(channel, 2001, QStringLiteral("#00ff00"), QStringLiteral("silence"));

    QImage picture;
    // Each try repaints the widget, since the student's first frame arrives at an unknown time.
    // The tolerance of 40 allows for colours shifted by video coding, and the picture lives
    // outside the lambda so that a failure can print the last colour seen.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        picture = widget->grabFramebuffer();
        return nearColour(at(picture, 0.5, 0.5), Qt::green, 40);
    }, 20000)) << at(picture, 0.5, 0.5).name().toStdString();
    saveToGallery(window.grab().toImage(), QStringLiteral("video-widget-student"));
    partner.release();
}

// The engine's decoded frames through its external renderer alone: no observer is wired.
TEST_F(VideoWidgetInRoom, AStudentsStreamThroughTheExternalRenderer)
{
    const QString channel = enterAs(QStringLiteral("1002"));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *widget = new AVideoWidget(320, 180);
    widget->setFixedSize(320, 180);
    layout->addWidget(widget);
    ASSERT_TRUE(shown(window));

    VideoPartnerAgora partner;
    partner.init();
    ASSERT_TRUE(partner.join());
    // winId() gives the widget a native window handle, which the engine takes as its view. It is
    // set before the student is added, so the stream has a target from its start.
    ASSERT_EQ(partner.engine()->setupRemoteVideo(2001, reinterpret_cast<void *>(widget->winId())), 0);
    addStudent(channel, 2001, QStringLiteral("#0000ff"), QStringLiteral("silence"));

    QImage picture;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        picture = widget->grabFramebuffer();
        // The corner is checked as well as the centre, so a picture that leaves a border around
        // itself does not pass.
        return nearColour(at(picture, 0.5, 0.5), Qt::blue, 40) && nearColour(at(picture, 0.02, 0.02), Qt::blue, 40);
    }, 20000)) << at(picture, 0.5, 0.5).name().toStdString();
    saveToGallery(window.grab().toImage(), QStringLiteral("video-widget-external-renderer"));
    // Detaches the view while both the engine and the widget still exist.
    EXPECT_EQ(partner.engine()->setupRemoteVideo(2001, nullptr), 0);
    partner.release();
}
