// The YUV renderer on its own, in a GL widget of the test's: the fill-and-crop fit, when the
// textures and vertices are made again, its "OPENGL" records, and a missing fragment shader (in a
// copy of this program in a folder of its own, so that the shared shader files stay).
#include "videopictures.h"

#include "kxvideoframe.h"
#include "videorendereropengl.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <cmath>
#include <memory>

using namespace videotest;

namespace {

// Draws one frame with a renderer of its own, as the video widget does.
class RendererHost : public QOpenGLWidget
{
public:
    RendererHost(int width, int height) : renderer(width, height, 1.0) { resize(width, height); }
    ~RendererHost() override
    {
        makeCurrent();
        renderer.releaseGL();
        doneCurrent();
    }
    int draw(const KXVideoFrame &frame)
    {
        m_frame = frame;
        picture = grabFramebuffer();
        return result;
    }
    VideoRendererOpenGL renderer;
    QImage picture;
    int result = -2;

protected:
    void paintGL() override
    {
        if (!renderer.hasProgram())
            renderer.initialise(width(), height());
        renderer.setRotation(180, false);
        result = renderer.renderFrame(m_frame);
    }

private:
    KXVideoFrame m_frame;
};

bool rendererShown(QWidget &widget)
{
    widget.show();
    return testsupport::waitUntil([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }, 5000);
}

// x0, x1, y0, y1 of the quad in view fractions (0 at the left and the top), from the positions.
struct Range
{
    float x0, x1, y0, y1;
};
Range rangeOf(const VideoRendererOpenGL &renderer)
{
    const float *v = renderer.vertices();
    return {(v[0] + 1) / 2, (v[5] + 1) / 2, (1 - v[15 + 1]) / 2, (1 - v[1]) / 2};
}

} // namespace

TEST(VideoRendererFit, FillsTheViewAndCutsTheOverflowingAxis)
{
    struct Case
    {
        const char *name;
        QSize frame, view;
        Range expected;
    };
    // 16:9 in 4:3: t = 360 / 0.75 = 480, d = (640 / 480 - 1) / 2. 4:3 in 16:9: t = 640 * 0.5625
    // = 360, d = (480 / 360 - 1) / 2.
    const float d = (640.f / 480.f - 1.f) / 2.f;
    const Case cases[] = {
        {"16:9 in 4:3", {640, 360}, {320, 240}, {-d, 1 + d, 0, 1}},
        {"4:3 in 16:9", {640, 480}, {320, 180}, {0, 1, -d, 1 + d}},
        {"equal ratios", {320, 180}, {160, 90}, {0, 1, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RendererHost host(c.view.width(), c.view.height());
        ASSERT_TRUE(rendererShown(host));
        ASSERT_EQ(host.draw(solidFrame(c.frame.width(), c.frame.height(), c.frame.width(), c.frame.width() / 2,
                                       c.frame.width() / 2, kBlue)), 0);
        const Range got = rangeOf(host.renderer);
        EXPECT_NEAR(got.x0, c.expected.x0, 1e-5);
        EXPECT_NEAR(got.x1, c.expected.x1, 1e-5);
        EXPECT_NEAR(got.y0, c.expected.y0, 1e-5);
        EXPECT_NEAR(got.y1, c.expected.y1, 1e-5);
        // Upright, not mirrored: the lower left corner takes the frame's last row, first column.
        const float *v = host.renderer.vertices();
        EXPECT_EQ(v[3], 0.f);
        EXPECT_EQ(v[4], 1.f);
        EXPECT_EQ(v[10 + 3], 1.f);
        EXPECT_EQ(v[10 + 4], 0.f);
        // The view is filled edge to edge in either case.
        for (double x : {0.01, 0.5, 0.99})
            EXPECT_TRUE(nearColour(host.picture.pixelColor(int(x * host.picture.width()), host.picture.height() / 2), Qt::blue));
    }
}

TEST(VideoRendererFit, MadeAgainOnlyForANewFrameSize)
{
    RendererHost host(320, 180);
    ASSERT_TRUE(rendererShown(host));
    ASSERT_EQ(host.draw(solidFrame(320, 180, 320, 160, 160, kRed)), 0);
    EXPECT_EQ(host.renderer.textureWidth(), 320);
    EXPECT_EQ(host.renderer.textureHeight(), 180);

    // New view properties are only stored: the same size keeps the vertices as they were.
    host.renderer.setViewProperties(2, 0.f, 0.25f, 1.f, 0.75f);
    const Range before = rangeOf(host.renderer);
    ASSERT_EQ(host.draw(solidFrame(320, 180, 320, 160, 160, kGreen)), 0);
    const Range same = rangeOf(host.renderer);
    EXPECT_EQ(same.y0, before.y0);
    EXPECT_EQ(same.y1, before.y1);
    EXPECT_EQ(host.renderer.vertices()[2], 0.f);
    EXPECT_TRUE(nearColour(host.picture.pixelColor(160, 90), Qt::green)) << "the planes still go up";

    // Another size redefines the textures and fits again, with the stored properties.
    ASSERT_EQ(host.draw(solidFrame(640, 360, 640, 320, 320, kBlue)), 0);
    EXPECT_EQ(host.renderer.textureWidth(), 640);
    EXPECT_EQ(host.renderer.textureHeight(), 360);
    const Range fitted = rangeOf(host.renderer);
    EXPECT_NEAR(fitted.y0, 0.25f, 1e-6);
    EXPECT_NEAR(fitted.y1, 0.75f, 1e-6);
    EXPECT_EQ(host.renderer.vertices()[2], 2.f) << "the z order";
}

TEST(VideoRendererRecords, TheProgramsRecord)
{
    const qint64 mark = reportlog::mark();
    RendererHost host(160, 90);
    ASSERT_TRUE(rendererShown(host));
    ASSERT_EQ(host.draw(solidFrame(160, 90, 160, 80, 80, kRed)), 0);
    const auto records = reportlog::since(mark, QStringLiteral("OPENGL"));
    ASSERT_EQ(records.size(), 1);
    const QJsonObject content = records[0].value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("function")).toString(), QStringLiteral("VideoRendererOpenGL::createProgram"));
    for (const char *key : {"Vertex_error", "Fragment_error", "link_error"})
        EXPECT_TRUE(content.contains(QLatin1String(key))) << key;
}

// Run only in the copy of this program that has no fragment shader beside it.
TEST(VideoRendererRecords, WithoutTheFragmentShaderInItsOwnFolder)
{
    if (qEnvironmentVariableIsEmpty("TAVORA_TEST_NO_FRAGMENT_SHADER"))
        GTEST_SKIP() << "run by MissingFragmentShaderDrawsNothing";
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/avideowidget.frag")));
    const qint64 mark = reportlog::mark();
    RendererHost host(160, 90);
    ASSERT_TRUE(rendererShown(host));
    EXPECT_EQ(host.draw(solidFrame(160, 90, 160, 80, 80, kWhite)), -1);
    EXPECT_EQ(host.draw(solidFrame(160, 90, 160, 80, 80, kWhite)), -1);
    EXPECT_TRUE(nearColour(host.picture.pixelColor(80, 45), Qt::black)) << "nothing drawn";
    const auto records = reportlog::since(mark, QStringLiteral("OPENGL"));
    ASSERT_EQ(records.size(), 2);
    const QJsonObject file = records[0].value(QStringLiteral("content")).toObject();
    EXPECT_EQ(file.value(QStringLiteral("function")).toString(), QStringLiteral("VideoRendererOpenGL::getFragmentShader"));
    EXPECT_EQ(file.value(QStringLiteral("result")).toString(),
              QStringLiteral("can not open ") + QCoreApplication::applicationDirPath() + QStringLiteral("/avideowidget.frag"));
    const QJsonObject program = records[1].value(QStringLiteral("content")).toObject();
    EXPECT_EQ(program.value(QStringLiteral("function")).toString(), QStringLiteral("VideoRendererOpenGL::createProgram"));
    EXPECT_FALSE(program.value(QStringLiteral("Fragment_error")).toString().isEmpty()) << "the compiler's complaint";
}

TEST(VideoRendererRecords, MissingFragmentShaderDrawsNothing)
{
    if (!qEnvironmentVariableIsEmpty("TAVORA_TEST_NO_FRAGMENT_SHADER"))
        GTEST_SKIP();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("renderer-without-fragment-shader"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/avideowidget.vert"),
                            folder.filePath(QStringLiteral("avideowidget.vert"))));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVORA_TEST_NO_FRAGMENT_SHADER"), QStringLiteral("1"));
    environment.remove(QStringLiteral("TAVORA_APP_DIR"));
    // The program finds its libraries relative to its own folder, which the copy left behind.
    const QString libraries = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    const QString searched = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), searched.isEmpty() ? libraries : libraries + QLatin1Char(':') + searched);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {QStringLiteral("--gtest_filter=VideoRendererRecords.WithoutTheFragmentShaderInItsOwnFolder")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
