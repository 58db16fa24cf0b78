// Shared helpers of the widget tests; also registers the resource files before any test runs.
#include "widgetsupport.h"

#include <corekit/resourcefiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace widgetsupport {

// Raised by the constructor, lowered by the destructor and not reset between tests, so callers
// compare it with a value read beforehand.
int CountingPixmap::alive = 0;

CountingPixmap::CountingPixmap(const QColor &color, int size)
    : QPixmap(size, size)
{
    // A QPixmap made from a size alone has undefined contents until it is filled.
    fill(color);
    ++alive;
}

// The base destructor is virtual, so deletion through a QPixmap pointer is counted as well.
CountingPixmap::~CountingPixmap()
{
    --alive;
}

void mouseAt(QWidget *widget, int type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos,
             QPoint globalPos)
{
    const QPointF local(pos);
    QMouseEvent event(QEvent::Type(type), local, local, QPointF(globalPos), button, buttons, Qt::NoModifier);
    // sendEvent() delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QCoreApplication::sendEvent(widget, &event);
}

void mouse(QWidget *widget, int type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos)
{
    mouseAt(widget, type, button, buttons, pos, widget->mapToGlobal(pos));
}

void click(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    // The buttons argument is the state after the event: left held after the press, none after the
    // release.
    mouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre);
    mouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre);
}

void enter(QWidget *widget)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

QPixmap solid(int width, int height, const QColor &color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

QString solidFile(const QString &name, int width, int height, const QColor &color)
{
    // Static, so the returned paths stay valid across tests until the program ends and the folder
    // is removed. A repeated name overwrites the earlier file.
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

QRect inkBox(const QImage &image, const std::function<bool(QColor)> &match, const QRect &area)
{
    // Clipping to the image keeps pixelColor() within range; an area wholly outside leaves nothing
    // to scan.
    const QRect scan = area.isNull() ? image.rect() : area.intersected(image.rect());
    // Uniting with a null rectangle gives the other one, so the first match starts the box.
    // Matches at (3, 4) and (7, 2) give columns 3 to 7 and rows 2 to 4.
    QRect box;
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        for (int x = scan.left(); x <= scan.right(); ++x) {
            if (match(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool isWhitish(QColor c)
{
    return c.alpha() == 255 && c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps unpainted places at alpha 0.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace widgetsupport

namespace {

// The images come from the resource files beside the programs, as in every program.
class ResourceFilesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString folder = qEnvironmentVariable("TAVORA_BIN_DIR",
                                                    QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        const QStringList failed = ResourceFiles::registerFiles(
            folder, {QStringLiteral("appres.rcc"), QStringLiteral("reward.rcc")});
        // A fatal failure here makes GoogleTest run no tests at all.
        ASSERT_TRUE(failed.isEmpty()) << "not registered from " << qPrintable(folder) << ": "
                                      << qPrintable(failed.join(QStringLiteral(", ")));
    }
};

// Registered during static initialisation, but SetUp() runs only within RUN_ALL_TESTS().
// GoogleTest owns and deletes the environment.
const auto *const resourceFiles = ::testing::AddGlobalTestEnvironment(new ResourceFilesEnvironment);

} // namespace
