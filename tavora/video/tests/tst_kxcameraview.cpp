// KXCameraView under Xvfb (Mesa GL): the filter's uniforms read back from the linked program after
// a paint, mirroring from the next frame, camera switches with names asked during a switch, the
// status of a good and a bad camera, and a missing shader file (in a copy of this program).
#include <video/kxcameraview.h>

#include "camerafixture.h"

#include <pusherlink/devicesetting.h>

#include <testsupport/gallery.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <array>

namespace {

// Upper limit in milliseconds for a camera's picture to show up; waitUntil() returns as soon as it
// is there.
constexpr int kPreviewFrameWait = 20000;

// Holds both the values read back and the expected ones of the table. The zero defaults matter
// when reading: OpenGL leaves the target untouched for a uniform it cannot find, so such a field
// stays 0.
struct Uniforms
{
    std::array<float, 4> params{};
    float texelWidth = 0;
    float texelHeight = 0;
    float brightness = 0;
};

// Uniform values belong to the program object and outlast the paint that set them, so they can be
// read afterwards. That takes the view's context being current, and a paint before the call, or
// the values are not yet those of the current levels.
Uniforms readUniforms(KXCameraView &view)
{
    Uniforms u;
    view.makeCurrent();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    const GLuint program = view.programId();
    gl->glGetUniformfv(program, gl->glGetUniformLocation(program, "params"), u.params.data());
    gl->glGetUniformfv(program, gl->glGetUniformLocation(program, "texelWidthOffset"), &u.texelWidth);
    gl->glGetUniformfv(program, gl->glGetUniformLocation(program, "texelHeightOffset"), &u.texelHeight);
    gl->glGetUniformfv(program, gl->glGetUniformLocation(program, "brightness"), &u.brightness);
    view.doneCurrent();
    return u;
}

// Left half red, right half blue; the top quarter's rows are white.
QImage testFrame()
{
    // The same size as the default view, so a pixel of the frame and one of the grabbed picture
    // share their coordinates. White is painted last and covers rows 0 to 59 of both halves.
    QImage image(320, 240, QImage::Format_RGB888);
    QPainter p(&image);
    p.fillRect(0, 0, 160, 240, QColor(220, 40, 40));
    p.fillRect(160, 0, 160, 240, QColor(40, 40, 220));
    p.fillRect(0, 0, 320, 60, Qt::white);
    return image;
}

// The margin of 60 leaves room for small colour shifts: the frame's red half has 220 against 40.
// White has equal channels and is neither reddish nor bluish.
bool reddish(QRgb c)
{
    return qRed(c) > qBlue(c) + 60;
}
bool bluish(QRgb c)
{
    return qBlue(c) > qRed(c) + 60;
}
// All three channels must be high, so neither half passes: each has a green of 40.
bool whitish(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) > 150;
}

// A view that is on screen with its OpenGL side set up. A constructor cannot use ASSERT, so the
// result is kept in `ok`, which each test asserts before it uses the view.
struct ShownView
{
    ShownView(int w = 320, int h = 240)
    {
        view.resize(w, h);
        view.show();
        ok = testsupport::waitUntil([this] { return view.isValid() && view.programId() != 0; }, 20000);
    }
    // Renders at once and returns the result, so a test need not wait for a paint event. The
    // uniforms are up to date after it too.
    QImage paint()
    {
        return view.grabFramebuffer();
    }
    KXCameraView view;
    bool ok = false;
};

} // namespace

TEST(CameraView, UniformsAfterAPaint)
{
    // All four setters get the same level, so these rows pin down the formulas but not which
    // setter feeds which uniform; TheDeviceSettingsBeautyApplied uses four different levels for
    // that.
    struct Case
    {
        const char *what;
        bool beauty;
        int level;   // -1000: the initial values
        QSize size;
        Uniforms expected;
    };
    // With beauty on, a level L gives 1 - 0.6 * L/40 and 1 - 0.3 * L/40 for the first two params,
    // 0.1 + 0.03 * (L - 50) for the other two, (L - 50)/5 over the view's width or height for the
    // texel offsets, and (L/100 - 0.5) * 0.6 for the brightness. Level 100 gives -0.5, 0.25, 1.6,
    // 10/width and 0.3. Levels outside 0 to 100 are not clamped. Beauty off neutralises all but
    // the brightness.
    const Case cases[] = {
        {"initial, beauty on", true, -1000, {320, 240}, {{0.28f, 0.64f, -0.05f, -0.05f}, 2.0f / 320, 2.0f / 240, -0.132f}},
        {"initial, beauty off", false, -1000, {320, 240}, {{1, 1, 0.1f, 0.1f}, 0, 0, -0.132f}},
        {"level 50", true, 50, {320, 240}, {{0.25f, 0.625f, 0.1f, 0.1f}, 0, 0, 0}},
        {"level 0", true, 0, {320, 240}, {{1, 1, -1.4f, -1.4f}, -10.0f / 320, -10.0f / 240, -0.3f}},
        {"level 100 in a resized view", true, 100, {400, 300},
         {{1 - 1.5f, 1 - 0.75f, 1.6f, 1.6f}, 10.0f / 400, 10.0f / 300, 0.3f}},
        {"level 150 extrapolates", true, 150, {320, 240},
         {{1 - 2.25f, 1 - 1.125f, 3.1f, 3.1f}, 20.0f / 320, 20.0f / 240, 0.6f}},
        {"level -50 extrapolates", true, -50, {320, 240},
         {{1 + 0.75f, 1 + 0.375f, -2.9f, -2.9f}, -20.0f / 320, -20.0f / 240, -0.6f}},
        {"beauty off keeps the brightness of level 3", false, 100, {320, 240}, {{1, 1, 0.1f, 0.1f}, 0, 0, 0.3f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ShownView shown;
        ASSERT_TRUE(shown.ok);
        // The texel offsets are divided by the size of the view, not of the frame: the frame stays
        // 320 by 240 while the resized case expects 10/400 and 10/300.
        if (c.size != QSize(320, 240))
            shown.view.resize(c.size);
        shown.view.setBeautyEnabled(c.beauty);
        // The value -1000 skips the setters, so the row checks the levels a new view starts with.
        if (c.level != -1000) {
            shown.view.setBeauty(c.level);
            shown.view.setBrightness(c.level);
            shown.view.setRuddy(c.level);
            shown.view.setFineness(c.level);
        }
        shown.view.handleFrame(testFrame());
        shown.paint();
        const Uniforms u = readUniforms(shown.view);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(u.params[size_t(i)], c.expected.params[size_t(i)], 1e-5) << "params " << i;
        // A tighter limit than for the params, because the offsets are small themselves: 2/320 is
        // 0.00625.
        EXPECT_NEAR(u.texelWidth, c.expected.texelWidth, 1e-6);
        EXPECT_NEAR(u.texelHeight, c.expected.texelHeight, 1e-6);
        EXPECT_NEAR(u.brightness, c.expected.brightness, 1e-5);
    }
}

TEST(CameraView, TheDeviceSettingsBeautyApplied)
{
    DeviceSetting *setting = DeviceSetting::instance();
    setting->applyBeautyTo(nullptr);   // nothing
    setting->setBeautyEnabled(true);
    // The fractions become whole levels by cutting off, not rounding: 0.4615 gives 46, and (46 -
    // 50)/5 is -0.8.
    setting->setFinenessLevel(0.46153846f);   // level 1, step: 46 -> -0.8
    setting->setRubbyLevel(0.50295947f);      // level 2, tone: 50 -> 0
    // This value tells cutting off from rounding: 52.66 becomes 52 and a brightness of 0.012,
    // where 53 would give 0.018.
    setting->setBrightnessLevel(0.52662712f); // level 3, bright: 52 -> 0.52
    // 18 over 40 is 0.45, so the first two params are expected at 0.73 and 0.865.
    setting->setBeautyLevel(0.18343195f);     // level 4, smoothing: 18 -> 0.45
    ShownView shown;
    ASSERT_TRUE(shown.ok);
    setting->applyBeautyTo(&shown.view);
    shown.view.handleFrame(testFrame());
    shown.paint();
    Uniforms u = readUniforms(shown.view);
    EXPECT_NEAR(u.params[0], 1 - 0.6f * 0.45f, 1e-5);
    EXPECT_NEAR(u.params[1], 1 - 0.3f * 0.45f, 1e-5);
    EXPECT_NEAR(u.params[2], 0.1f, 1e-5);
    EXPECT_NEAR(u.texelWidth, -0.8f / 320, 1e-6);
    EXPECT_NEAR(u.brightness, (0.52f - 0.5f) * 0.6f, 1e-5);

    // The change reaches the view with applyBeautyTo() and shows at the next paint, without a new
    // frame. The brightness stays, as it does not depend on the switch.
    setting->setBeautyEnabled(false);
    setting->applyBeautyTo(&shown.view);
    shown.paint();
    u = readUniforms(shown.view);
    EXPECT_NEAR(u.params[0], 1.0f, 1e-6) << "switched off";
    EXPECT_NEAR(u.brightness, (0.52f - 0.5f) * 0.6f, 1e-5);
}

TEST(CameraView, MirroringAppliesFromTheNextFrame)
{
    ShownView shown;
    ASSERT_TRUE(shown.ok);
    shown.view.setRuddy(50);   // brightness 0: the colours as they are
    shown.view.handleFrame(testFrame());
    QImage picture = shown.paint();
    EXPECT_TRUE(reddish(picture.pixel(40, 200)));
    EXPECT_TRUE(bluish(picture.pixel(280, 200)));
    EXPECT_TRUE(whitish(picture.pixel(40, 20))) << "the first row at the top";

    // The toggles return the new state, so true means mirrored and the second call further down
    // returns false.
    EXPECT_TRUE(shown.view.toggleMirrorHorizontal());
    picture = shown.paint();
    EXPECT_TRUE(reddish(picture.pixel(40, 200))) << "the frame already shown stays as it was";
    shown.view.handleFrame(testFrame());
    picture = shown.paint();
    EXPECT_TRUE(bluish(picture.pixel(40, 200)));
    EXPECT_TRUE(reddish(picture.pixel(280, 200)));
    gallery::save(QStringLiteral("camera-preview-mirrored"), QPixmap::fromImage(picture));

    // The horizontal flip is still on, so the picture is now turned by 180 degrees: the white rows
    // lie at the bottom, and the pixel at (280, 20) comes from the red half.
    EXPECT_TRUE(shown.view.toggleMirrorVertical());
    shown.view.handleFrame(testFrame());
    picture = shown.paint();
    EXPECT_TRUE(whitish(picture.pixel(40, 220))) << "upside down";
    EXPECT_TRUE(reddish(picture.pixel(280, 20)));

    EXPECT_FALSE(shown.view.toggleMirrorHorizontal());
    EXPECT_FALSE(shown.view.toggleMirrorVertical());
    shown.view.handleFrame(testFrame());
    picture = shown.paint();
    EXPECT_TRUE(reddish(picture.pixel(40, 200))) << "twice toggled: unflipped";
    EXPECT_TRUE(whitish(picture.pixel(40, 20)));
}

TEST(CameraView, StatusOfAGoodAndABadCamera)
{
    // QSignalSpy stores the arguments as QVariants, for which the status type has to be registered
    // before the spy is made.
    qRegisterMetaType<QCamera::Status>();
    const QStringList ids = camerafixture::testCameraIds();
    {
        // The inner block destroys this view, and with it its use of the camera, before the bad
        // camera is tried in a view of its own.
        ShownView shown;
        ASSERT_TRUE(shown.ok);
        QSignalSpy status(&shown.view, &KXCameraView::cameraStatusChanged);
        shown.view.openCamera(ids.at(0), true);
        // Read without waiting: openCamera() has to report the status before it returns, and
        // exactly once, for the good camera as for the bad one.
        ASSERT_EQ(status.size(), 1);
        EXPECT_EQ(status.at(0).at(0).value<QCamera::Status>(), QCamera::ActiveStatus);
        // The picture arrives through the grabber.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return camerafixture::near(shown.paint().pixel(2, 2), camerafixture::groundOf(0), 60); }, kPreviewFrameWait));
    }
    ShownView shown;
    ASSERT_TRUE(shown.ok);
    QSignalSpy status(&shown.view, &KXCameraView::cameraStatusChanged);
    shown.view.openCamera(ids.at(5), true);
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.at(0).at(0).value<QCamera::Status>(), QCamera::UnavailableStatus);
}

namespace {
// Calls back into the view from inside a switch: the debug lines of the format choice are
// written while the switch runs.
KXCameraView *reenteredView = nullptr;
// The names the handler passes to openCamera(), in this order; an empty list means there is
// nothing left to ask.
QStringList namesToAsk;
QtMessageHandler previousPreviewHandler = nullptr;

// Runs inside whatever code writes a message, so an openCamera() made here is nested in the one
// that wrote the "w:" line.
void askDuringTheSwitch(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (reenteredView && message.startsWith(QStringLiteral("w:")) && !namesToAsk.isEmpty()) {
        // Copied and cleared before the calls, since those may write "w:" lines themselves and
        // come back in here; with the list still full the handler would ask again and again.
        const QStringList names = namesToAsk;
        namesToAsk.clear();
        for (const QString &name : names)
            reenteredView->openCamera(name);
    }
    if (previousPreviewHandler)
        previousPreviewHandler(type, context, message);
}
} // namespace

TEST(CameraView, TwoNamesAskedDuringASwitchEndWithTheSecond)
{
    const QStringList ids = camerafixture::testCameraIds();
    ShownView shown;
    ASSERT_TRUE(shown.ok);
    shown.view.openCamera(ids.at(0));
    // Waits until the first camera's picture shows, so that the call below is a real switch from a
    // running camera and its messages are the ones the handler sees.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return camerafixture::near(shown.paint().pixel(2, 2), camerafixture::groundOf(0), 60); }, kPreviewFrameWait));

    // The view and the names are in place before the handler goes in, so even the first "w:" line
    // of the switch triggers the calls.
    reenteredView = &shown.view;
    namesToAsk = QStringList{ids.at(3), ids.at(2)};
    previousPreviewHandler = qInstallMessageHandler(askDuringTheSwitch);
    shown.view.openCamera(ids.at(4));
    // Taken out before the pointer is cleared and the view goes out of scope, so no later message
    // can reach the view through the handler.
    qInstallMessageHandler(previousPreviewHandler);
    reenteredView = nullptr;
    // Without this check the test could pass for the wrong reason: had no "w:" line come, nothing
    // would have been asked during the switch.
    EXPECT_TRUE(namesToAsk.isEmpty()) << "the names were asked during the switch";

    // Three cameras compete: 4 from the outer call, then 3 and 2 from inside it. Camera 2 must
    // win, though the outer call returns last.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return camerafixture::near(shown.paint().pixel(2, 2), camerafixture::groundOf(2), 60); }, kPreviewFrameWait))
        << "the last name asked is the camera shown";
}

namespace {
// A face-like picture with grain: a skin-toned oval with darker eyes and mouth on a grey ground.
QImage grainyFace()
{
    QImage image(320, 240, QImage::Format_RGB888);
    image.fill(QColor(90, 100, 110));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 172, 140));
    p.drawEllipse(QPointF(160, 125), 78, 100);
    p.setBrush(QColor(60, 40, 35));
    p.drawEllipse(QPointF(132, 105), 9, 6);
    p.drawEllipse(QPointF(188, 105), 9, 6);
    p.setBrush(QColor(170, 80, 80));
    p.drawEllipse(QPointF(160, 170), 24, 8);
    // Painting ends here, before the loop writes to the image's rows directly.
    p.end();
    // A fixed seed and a simple generator, whose unsigned arithmetic wraps by definition, give the
    // same grain on every run, so the pictures can be compared.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        // Steps through bytes, three to a pixel, so each colour channel gets grain of its own.
        for (int x = 0; x < image.width() * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte modulo 41 is 0 to 40, so the grain runs from -20 to 20.
            const int grain = int((seed >> 24) % 41) - 20;
            // Clamped before the narrowing: 250 + 15 would otherwise wrap to 9 and leave a dark
            // speck.
            row[x] = uchar(qBound(0, row[x] + grain, 255));
        }
    }
    return image;
}

// The sheet's caption in PicturesWithBeautyOffAndOn repeats these four levels in this order, so
// the two have to be changed together.
void setShownLevels(KXCameraView &view)
{
    view.setBeautyEnabled(true);
    view.setBeauty(55);
    view.setBrightness(60);
    view.setRuddy(58);
    view.setFineness(90);
}

// Mean absolute difference of neighbouring pixels' red inside the face: the grain left.
double grain(const QImage &picture)
{
    // The area lies within the oval, below the eyes, which end at row 111, and above the mouth,
    // which starts at row 162. No drawn edge adds to the sum, and the fixed 1600 pairs keep the
    // division defined.
    double sum = 0;
    int count = 0;
    for (int y = 130; y < 150; ++y) {
        for (int x = 120; x < 200; ++x) {
            sum += qAbs(qRed(picture.pixel(x, y)) - qRed(picture.pixel(x + 1, y)));
            ++count;
        }
    }
    return sum / count;
}
} // namespace

TEST(CameraView, PicturesWithBeautyOffAndOn)
{
    const QStringList ids = camerafixture::testCameraIds();
    gallery::Sheet sheet(QStringLiteral("The camera preview"), 720);
    QImage faces[2];
    // Each pass has a view of its own, so the levels set in the second cannot leak into the first
    // picture.
    for (int beauty = 0; beauty < 2; ++beauty) {
        ShownView shown;
        ASSERT_TRUE(shown.ok);
        if (beauty == 1)
            setShownLevels(shown.view);
        shown.view.handleFrame(grainyFace());
        faces[beauty] = shown.paint();
    }
    // The mean difference between neighbours has to drop by more than 40 percent; a slight blur is
    // not enough.
    EXPECT_LT(grain(faces[1]), grain(faces[0]) * 0.6) << "the filter smooths the grain";
    sheet.add(QStringLiteral("A grainy face, beauty off"), QPixmap::fromImage(faces[0]));
    sheet.add(QStringLiteral("Beauty on (levels 55, 60, 58, 90)"), QPixmap::fromImage(faces[1]));

    QImage cameras[2];
    for (int beauty = 0; beauty < 2; ++beauty) {
        ShownView shown;
        ASSERT_TRUE(shown.ok);
        if (beauty == 1)
            setShownLevels(shown.view);
        else
            EXPECT_TRUE(shown.view.toggleMirrorHorizontal());
        shown.view.openCamera(ids.at(2));
        // The ground colour is met with a tolerance of 70 here, which in the second pass also has
        // to cover what the filter does to it.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return camerafixture::near(shown.paint().pixel(2, 2), camerafixture::groundOf(2), 70); }, kPreviewFrameWait));
        cameras[beauty] = shown.paint();
    }
    EXPECT_NE(cameras[0].pixel(2, 2), cameras[1].pixel(2, 2)) << "the filter changes the picture";
    sheet.add(QStringLiteral("A test camera, mirrored, beauty off"), QPixmap::fromImage(cameras[0]));
    sheet.add(QStringLiteral("The same camera, beauty on"), QPixmap::fromImage(cameras[1]));
    gallery::save(QStringLiteral("camera-preview-beauty-off"), QPixmap::fromImage(faces[0]));
    gallery::save(QStringLiteral("camera-preview-beauty-on"), QPixmap::fromImage(faces[1]));
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-camera-preview"), sheet.finish()).isEmpty());
}

// Run only in the copy of this program that has no fragment shader beside it.
TEST(CameraViewShaders, WithoutTheFragmentShaderInItsOwnFolder)
{
    // The variable is set by AMissingShaderFileIsReported for its child process; an ordinary run
    // has the shader in place and skips this test.
    if (qEnvironmentVariableIsEmpty("TAVORA_TEST_NO_CAMERA_SHADER"))
        GTEST_SKIP() << "run by AMissingShaderFileIsReported";
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/kxcamera_beauty.frag")));
    // Marked before the view is made, because the first record is written while OpenGL is being
    // initialised.
    const qint64 mark = reportlog::mark();
    ShownView shown;
    // Holds here too: a nonzero programId() says that there is a program object, not that it can
    // draw.
    ASSERT_TRUE(shown.ok);
    shown.view.handleFrame(testFrame());
    const QImage picture = shown.paint();
    const auto records = reportlog::since(mark, QStringLiteral("OPENGL"));
    // Exactly two, in this order: the OpenGL details, then the one file that could not be opened.
    // The vertex shader lies beside the copy and adds no record.
    ASSERT_EQ(records.size(), 2);
    const QJsonObject gl = records[0].value(QStringLiteral("content")).toObject();
    EXPECT_EQ(gl.value(QStringLiteral("function")).toString(), QStringLiteral("KXCameraView::initializeGL"));
    EXPECT_FALSE(gl.value(QStringLiteral("GL_RENDERER")).toString().isEmpty());
    EXPECT_FALSE(gl.value(QStringLiteral("GL_VERSION")).toString().isEmpty());
    const QJsonObject file = records[1].value(QStringLiteral("content")).toObject();
    EXPECT_EQ(file.value(QStringLiteral("function")).toString(), QStringLiteral("getShader"));
    EXPECT_EQ(file.value(QStringLiteral("result")).toString(), QStringLiteral("can not open"));
    EXPECT_FALSE(reddish(picture.pixel(40, 200))) << "no program: the frame is not drawn";
}

TEST(CameraViewShaders, AMissingShaderFileIsReported)
{
    // Keeps the child from starting a child of its own, should this test ever be run there.
    if (!qEnvironmentVariableIsEmpty("TAVORA_TEST_NO_CAMERA_SHADER"))
        GTEST_SKIP();
    // Removed with everything in it when the test ends, so the program's copy does not stay
    // behind.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Shaders are looked up in the folder of the running program. A copy in an empty folder thus
    // misses the fragment shader without touching the real one, which other tests need.
    const QString program = folder.filePath(QStringLiteral("camera-view-without-fragment-shader"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/kxcamera.vert"),
                            folder.filePath(QStringLiteral("kxcamera.vert"))));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVORA_TEST_NO_CAMERA_SHADER"), QStringLiteral("1"));
    // Removed so that a value inherited from this run does not reach the child, whose own folder
    // is what counts.
    environment.remove(QStringLiteral("TAVORA_APP_DIR"));
    const QString libraries = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    const QString searched = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
    // The copy lies elsewhere, so the libraries' folder is named with its full path, ahead of
    // those already searched. An empty old value gets no colon, since the loader takes an empty
    // entry as the current directory.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), searched.isEmpty() ? libraries : libraries + QLatin1Char(':') + searched);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {QStringLiteral("--gtest_filter=CameraViewShaders.WithoutTheFragmentShaderInItsOwnFolder")});
    // Also false when the program could not be started. The limit of two minutes replaces Qt's
    // default of 30 seconds.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone does not prove a run: it is 0 as well when the test was skipped or the
    // filter matched nothing, and then this line would not say 1 test.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
