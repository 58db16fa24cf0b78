/*
 * Gives the tests files, program state and pictures, and ways to examine what a widget paints.
 * ClassState, ClientType and CoursewareArea change the shared DataSingleton when made and set it
 * again when destroyed, so a test keeps them as local objects for as long as it needs the state.
 * testPicture draws its files on demand, and paintedAlone makes the image that inkBox and
 * countColor can search. The environment at the end registers the resource files before the first
 * test runs.
 */
#include "commontestsupport.h"

#include <corekit/datasingleton.h>
#include <corekit/resourcefiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace commontest {

// Makes missing folders, writes one byte and sets the time if a valid one is given. A failed
// ASSERT leaves only this function; the calling test goes on.
void writeFile(const QString &path, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write("x");
    file.flush(); // before the time is set: a later write would move it
    if (modified.isValid()) {
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

QStringList fileNames(const QString &folder)
{
    // Hidden files have to be asked for, as QDir leaves them out otherwise. Sorting by name lets a
    // test compare with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The window is not owned and must live as long as this object.
ClassState::ClassState(GlobalEnum::ClassType type, GlobalEnum::ClassRecordingMode mode, QWidget *mainWindow)
{
    DataSingleton *data = DataSingleton::Instance();
    data->setClassType(type);
    data->setClassRecordingMode(mode);
    data->m_pTopWidget = mainWindow;
}

// Sets fixed values, not those from before. When one ClassState lies inside another, the end of
// the inner one therefore also ends the state of the outer.
ClassState::~ClassState()
{
    DataSingleton *data = DataSingleton::Instance();
    data->setClassType(GlobalEnum::ClassTypeOVS);
    data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    data->m_pTopWidget = nullptr;
}

// Remembers the type before changing it, so these objects can be nested.
ClientType::ClientType(int type)
    : m_previous(DataSingleton::Instance()->clientType())
{
    DataSingleton::Instance()->setClientType(type);
}

ClientType::~ClientType()
{
    DataSingleton::Instance()->setClientType(m_previous);
}

// The area is read as one rectangle but set in two steps, position and size, both here and when it
// is put back.
CoursewareArea::CoursewareArea(const QRect &area)
    : m_previous(DataSingleton::Instance()->getPPTRect())
{
    DataSingleton::Instance()->setPptPosition(area.topLeft());
    DataSingleton::Instance()->setPptSize(area.size());
}

CoursewareArea::~CoursewareArea()
{
    DataSingleton::Instance()->setPptPosition(m_previous.topLeft());
    DataSingleton::Instance()->setPptSize(m_previous.size());
}

namespace {

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawCombo(QPainter &p)
{
    p.setPen(QPen(QColor(0x00, 0xcd, 0xf0), 1));
    p.setBrush(Qt::white);
    // The half-pixel offset centres the 1-pixel pen on the pixels: 0.5 + 159 + 0.5 fills the width
    // of 160 with no edge cut off.
    p.drawPath(rounded(QRectF(0.5, 0.5, 159, 31), 6));
    p.setPen(QPen(QColor(0x64, 0x68, 0x6d), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(138, 13), QPointF(144, 19), QPointF(150, 13)}));
}

void drawTrack(QPainter &p, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Background and foreground share this shape, so the coloured part covers the grey one
    // exactly. It lies 5 pixels from the top and bottom of the 16.
    p.drawPath(rounded(QRectF(0, 5, 200, 6), 3));
}

void drawHandle(QPainter &p)
{
    p.setPen(QPen(QColor(0x17, 0xd0, 0xf1), 2));
    p.setBrush(Qt::white);
    // The 2-pixel pen reaches one pixel past the circle, from 0 to 16, and so just fits the
    // picture.
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

void drawLineEdit(QPainter &p)
{
    p.setPen(QPen(QColor(0xd5, 0xe4, 0xe8), 1.2));
    p.setBrush(Qt::white);
    // A radius of 19 is half the height of 38, which makes the ends fully round.
    p.drawPath(rounded(QRectF(1, 1, 268, 38), 19));
}

void drawTip(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xf4, 0xd6));
    p.drawPath(rounded(QRectF(0, 0, 180, 38), 8));
    // The pointer hangs from the body's lower edge at 38 down to 44, with its tip at 90, the
    // middle of the width.
    p.drawPolygon(QPolygonF({QPointF(80, 38), QPointF(90, 44), QPointF(100, 38)}));
}

void drawScrollPanel(QPainter &p)
{
    p.setPen(QPen(QColor(0xc4, 0xd0, 0xd8), 1));
    p.setBrush(QColor(0xf4, 0xf8, 0xfa));
    p.drawPath(rounded(QRectF(0.5, 0.5, 59, 59), 10));
}

// A pen on a round face that lightens under the mouse and darkens when pressed.
void drawPen(QPainter &p, const QColor &face)
{
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(QRectF(1, 3, 28, 28));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 24), QPointF(21, 10));
    p.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 3, Qt::SolidLine, Qt::RoundCap));
    // Drawn after the white line and over its lower end, as the pen's point.
    p.drawLine(QPointF(9, 24), QPointF(11, 22));
}

// The draw function works in pixels of this size, so the two must be changed together.
struct Drawing
{
    QSize size;
    std::function<void(QPainter &)> draw;
};

// Built on the first call and kept until the program ends, so the reference stays valid. The tool
// pictures are plain red, green and blue, which lets a test tell by colour which one was painted.
const QHash<QString, Drawing> &drawings()
{
    static const QHash<QString, Drawing> all = {
        {QStringLiteral("combo.png"), {QSize(160, 32), drawCombo}},
        {QStringLiteral("slider_bg.png"), {QSize(200, 16), [](QPainter &p) { drawTrack(p, QColor(0xdd, 0xe3, 0xe8)); }}},
        {QStringLiteral("slider_fg.png"), {QSize(200, 16), [](QPainter &p) { drawTrack(p, QColor(0x17, 0xd0, 0xf1)); }}},
        {QStringLiteral("slider_handle.png"), {QSize(16, 16), drawHandle}},
        {QStringLiteral("tool_normal.png"), {QSize(30, 34), [](QPainter &p) { p.fillRect(0, 0, 30, 34, Qt::red); }}},
        {QStringLiteral("tool_hover.png"), {QSize(30, 34), [](QPainter &p) { p.fillRect(0, 0, 30, 34, Qt::green); }}},
        {QStringLiteral("tool_pressed.png"), {QSize(30, 34), [](QPainter &p) { p.fillRect(0, 0, 30, 34, Qt::blue); }}},
        {QStringLiteral("line_edit.png"), {QSize(270, 40), drawLineEdit}},
        {QStringLiteral("tip.png"), {QSize(180, 44), drawTip}},
        {QStringLiteral("scroll_bg.png"), {QSize(60, 60), drawScrollPanel}},
        {QStringLiteral("pen_normal.png"), {QSize(30, 34), [](QPainter &p) { drawPen(p, QColor(0x2f, 0x9c, 0xe0)); }}},
        {QStringLiteral("pen_hover.png"), {QSize(30, 34), [](QPainter &p) { drawPen(p, QColor(0x52, 0xb6, 0xf2)); }}},
        {QStringLiteral("pen_pressed.png"), {QSize(30, 34), [](QPainter &p) { drawPen(p, QColor(0x1d, 0x78, 0xb4)); }}},
    };
    return all;
}

} // namespace

// Draws a picture on its first request; later calls find the file in the temporary folder, which
// is removed when the program ends. An unknown name fails the test and gives an empty path.
QString testPicture(const QString &name)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (QFile::exists(path))
        return path;
    const auto it = drawings().find(name);
    if (it == drawings().end()) {
        ADD_FAILURE() << "no test picture " << qPrintable(name);
        return QString();
    }
    QImage image(it->size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        it->draw(painter);
    }
    EXPECT_TRUE(image.save(path, "PNG")) << qPrintable(path);
    return path;
}

QImage paintedAlone(QWidget &widget, bool withChildren)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The flags leave out DrawWindowBackground, which render would use by default, so pixels that
    // nothing paints stay transparent.
    widget.render(&image, QPoint(), QRegion(), withChildren ? QWidget::DrawChildren : QWidget::RenderFlags());
    return image;
}

// Finds the smallest rectangle around all matching pixels: matches at (2, 3) and (5, 4) give x 2,
// y 3, width 4, height 2. With no match the result is a null rectangle.
QRect inkBox(const QImage &image, const std::function<bool(const QColor &)> &matches)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixelColor(x, y)))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

int countColor(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

} // namespace commontest

namespace {

// The pictures come from the resource files beside the programs, as in the program.
class ResourceFilesEnvironment : public ::testing::Environment
{
public:
    // Needs the application object, which must exist before the tests are run.
    void SetUp() override
    {
        // The environment variable takes precedence over the bin folder next to the program's own.
        const QString folder = qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        const QStringList failed =
            ResourceFiles::registerFiles(folder, {QStringLiteral("appres.rcc"), QStringLiteral("tavora.rcc"), QStringLiteral("qipao.rcc")});
        // A fatal failure here keeps GoogleTest from running any test.
        ASSERT_TRUE(failed.isEmpty()) << "not registered from " << qPrintable(folder);
    }
};

::testing::Environment *const g_resources = ::testing::AddGlobalTestEnvironment(new ResourceFilesEnvironment);

} // namespace
