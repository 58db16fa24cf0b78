/*
 * Finds widgets of the running application, compares their own rendering with the pixels on the
 * display, and sends mouse and keyboard input through their windows. Lookups start from the
 * QApplication widget lists and keep what isOnScreen() accepts. Pixel checks grab the display with
 * screen() and compare it with QWidget::grab() through alike() and within(). Input is mapped to
 * window coordinates first and then handed to roadstack::act(), while waits go through waitFor().
 * The define has to stand before QTest is included, because that header reads it.
 */
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the window, with the held buttons
#include "eyes.h"

#include "roadstack.h"

#include <corekit/clickablelabel.h>

#include <testsupport/waituntil.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace eyes {

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return testsupport::waitUntil(condition, timeoutMs);
}

namespace {

// isVisible() already covers hidden ancestors. The WA_DontShowOnScreen tests are separate because
// Qt reports such widgets as visible although they never reach the display, and the attribute may
// sit on the widget or on its window.
bool isOnScreen(const QWidget *widget)
{
    return widget->isVisible() && !widget->size().isEmpty() && !widget->testAttribute(Qt::WA_DontShowOnScreen)
           && !widget->window()->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

// QApplication::allWidgets() promises no order, so with several matches the "first" that
// firstShown() returns is simply whichever comes up first.
QList<QWidget *> shown(const char *className)
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->inherits(className) && isOnScreen(widget))
            found.append(widget);
    }
    return found;
}

QWidget *firstShown(const char *className)
{
    const QList<QWidget *> found = shown(className);
    return found.isEmpty() ? nullptr : found.first();
}

QWidget *firstShown(const char *className, const std::function<bool(QWidget *)> &test)
{
    for (QWidget *widget : shown(className)) {
        if (test(widget))
            return widget;
    }
    return nullptr;
}

// Searches the whole subtree, not just direct children. A null parent gives null, so the result of
// firstShown() can be passed in unchecked.
ClickableLabel *captioned(QWidget *inside, const QString &caption)
{
    if (!inside)
        return nullptr;
    for (ClickableLabel *button : inside->findChildren<ClickableLabel *>()) {
        if (button->isVisible() && button->getNormalText().compare(caption, Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

ClickableLabel *rightmostButton(QWidget *inside)
{
    ClickableLabel *rightmost = nullptr;
    if (!inside)
        return nullptr;
    for (ClickableLabel *button : inside->findChildren<ClickableLabel *>()) {
        // Left edges are compared after mapping to the common ancestor, since x() alone is
        // relative to each button's own parent. On a tie the earlier button stays.
        if (button->isVisible() && (!rightmost || button->mapTo(inside, QPoint()).x() > rightmost->mapTo(inside, QPoint()).x()))
            rightmost = button;
    }
    return rightmost;
}

QRect onScreenRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QImage screen()
{
    QScreen *display = QGuiApplication::primaryScreen();
    return screen(display->geometry());
}

QImage screen(const QRect &global)
{
    // The X server's pixels: what the person sees now (the road runs no event loop to paint).
    QScreen *display = QGuiApplication::primaryScreen();
    // RGB32 stores one QRgb per pixel, which the scan line casts in the comparisons depend on.
    return display->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage screen(const QWidget *widget)
{
    return screen(onScreenRect(widget));
}

namespace {

// Tests each channel on its own and ignores alpha: 0x202020 and 0x402020 differ by 32 in red, so
// they match at tolerance 32 but not at 31.
bool within(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool inAny(const QList<QRect> &places, int x, int y)
{
    return std::any_of(places.begin(), places.end(), [x, y](const QRect &r) { return r.contains(x, y); });
}

// The colour most of the opaque pixels have: the picture's ground.
QRgb groundOf(const QImage &picture)
{
    // Every second pixel of every second row is enough to find the dominant colour, at a quarter
    // of the work.
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); y += 2) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); x += 2) {
            // The mask drops alpha and the low three bits of each channel, so near shades share
            // one count: 0xfd, 0xfc and 0xff all become 0xf8. The ground returned can therefore be
            // up to 7 darker per channel, well inside the tolerance of 40 that painted() applies
            // to it.
            if (qAlpha(row[x]) == 255)
                ++counts[row[x] & 0xf8f8f8];
        }
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    return ground;
}

// The places, in the widget's pixels, of the other shown windows smaller than the widget's own:
// the dialogs, pop-ups and tiles that stand over it (a smaller window is never under a larger one
// here, whose windows are the full-screen main window and what opens over it).
QList<QRect> coveredPartsOf(const QWidget *widget)
{
    const QWidget *own = widget->window();
    // Areas are computed in 64 bits and compared strictly, so a window of equal size does not
    // count as covering.
    const qint64 ownArea = qint64(own->width()) * own->height();
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    QList<QRect> covered;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != own && isOnScreen(window) && qint64(window->width()) * window->height() < ownArea)
            covered.append(onScreenRect(window).translated(-origin));
    }
    return covered;
}

} // namespace

// Passes two tests in turn: the whole picture must match to the given share, then the ink alone
// must. The window has to be exposed first, otherwise there is nothing of it on the display to
// compare.
bool painted(QWidget *widget, double share)
{
    if (!widget || !isOnScreen(widget) || !widget->window()->windowHandle()
        || !widget->window()->windowHandle()->isExposed())
        return false;
    const QImage onScreen = screen(widget);
    // ARGB32 keeps the alpha that the ink test needs, and scaling to the grabbed size lets both
    // images be indexed by the same x and y.
    const QImage drawn = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32).scaled(onScreen.size());
    const QList<QRect> covered = coveredPartsOf(widget);
    if (alike(onScreen, drawn, 48, covered) < share)
        return false;
    // A widget mostly of its ground colour looks alike to an empty place of that colour: its ink
    // (text, lines, pictures: the opaque pixels off the ground) must be on the screen too.
    const QRgb ground = groundOf(drawn);
    // If 300 of 10000 pixels are text and the screen shows only the bare ground, the first test
    // still sees 97% alike and passes at 0.9. Here the same case gives 0 of 300 and fails.
    qint64 ink = 0;
    qint64 same = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *rowDrawn = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const auto *rowShown = reinterpret_cast<const QRgb *>(onScreen.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(rowDrawn[x]) < 255 || within(rowDrawn[x], ground, 40) || inAny(covered, x, y))
                continue;
            ++ink;
            same += within(rowShown[x], rowDrawn[x], 48) ? 1 : 0;
        }
    }
    // With no ink, as in a plain filled widget, the first test alone decides, and the division by
    // zero is avoided.
    return ink == 0 || double(same) / double(ink) >= share;
}

bool paintedOver(QWidget *window, const QRect &global)
{
    if (!window || !isOnScreen(window))
        return false;
    // Clips the rectangle to the window. If nothing is left, the window has nothing to repaint
    // there and the answer is true.
    const QRect part = QRect(window->mapFromGlobal(global.topLeft()), global.size()).intersected(window->rect());
    if (part.isEmpty())
        return true;
    return alike(screen(QRect(window->mapToGlobal(part.topLeft()), part.size())), window->grab(part).toImage()) > 0.97;
}

// Grabs and compares the on-screen top-level windows at each check until all pass in the same
// round. With no window on screen it succeeds at once.
bool settled(int timeoutMs)
{
    return waitFor(
        [] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (isOnScreen(window) && !painted(window, 0.995))
                    return false;
            }
            return true;
        },
        timeoutMs);
}

// The second picture is stretched to the first one's size, so the left-out rectangles and the loop
// both use the first one's pixels. A null picture gives 0.
double alike(const QImage &shown, const QImage &expected, int tolerance, const QList<QRect> &leftOut)
{
    if (shown.isNull() || expected.isNull())
        return 0.0;
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    qint64 same = 0;
    qint64 compared = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (inAny(leftOut, x, y))
                continue;
            ++compared;
            same += within(rowA[x], rowB[x], tolerance) ? 1 : 0;
        }
    }
    // When the left-out rectangles hide everything, the result is 0, not 1: a fully covered widget
    // does not count as painted.
    return compared ? double(same) / double(compared) : 0.0;
}

// The rectangles are in screen coordinates and must be moved to the picture's origin before they
// serve as alike()'s left-out places. A widget matching two of the names appears twice, which does
// not change that test.
QList<QRect> placesOf(const QStringList &classNames)
{
    QList<QRect> places;
    for (const QString &name : classNames) {
        for (QWidget *widget : shown(name.toLatin1().constData()))
            places.append(onScreenRect(widget));
    }
    return places;
}

double shareNear(const QImage &picture, const QColor &colour, int tolerance)
{
    // A null picture has no pixels, so this also keeps the division below from being by zero.
    if (picture.isNull())
        return 0.0;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            near += within(row[x], colour.rgb(), tolerance) ? 1 : 0;
    }
    return double(near) / double(qint64(image.width()) * image.height());
}

// Averages the coordinates of the matching pixels, so two separate patches at x 10 and x 90 of
// equal size give 50, a point that may not have the colour itself.
QPoint whereColour(const QImage &picture, const QColor &colour, int tolerance)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    qint64 xs = 0;
    qint64 ys = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (within(row[x], colour.rgb(), tolerance)) {
                xs += x;
                ys += y;
                ++count;
            }
        }
    }
    // A few stray matches are not taken for a find. A null picture ends here too, with a count of
    // 0.
    if (count < 8)
        return QPoint(-1, -1);
    return QPoint(int(xs / count), int(ys / count));
}

double alongLine(const QImage &picture, QPoint from, QPoint to, const QColor &colour, int tolerance)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int samples = 40;
    const int reach = 3;
    int near = 0;
    for (int i = 0; i <= samples; ++i) {
        // Multiplying before dividing keeps the points on the line. On a 30 pixel line, point 20
        // is 30 * 20 / 40 = 15, whereas a step of 30 / 40 rounded to a whole pixel would run past
        // the end.
        const QPoint at = from + (to - from) * i / samples;
        bool found = false;
        for (int dy = -reach; dy <= reach && !found; ++dy) {
            for (int dx = -reach; dx <= reach && !found; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                // Bounds are checked first, because QImage::pixel() must not be asked for a point
                // outside the image.
                found = image.rect().contains(p) && within(image.pixel(p), colour.rgb(), tolerance);
            }
        }
        near += found ? 1 : 0;
    }
    return double(near) / double(samples + 1);
}

double changed(const QImage &before, const QImage &after, int tolerance)
{
    // Pictures of different sizes count as wholly changed, because alike() would otherwise stretch
    // one to fit the other.
    if (before.isNull() || before.size() != after.size())
        return 1.0;
    return 1.0 - alike(before, after, tolerance);
}

void click(QWidget *widget, QPoint at)
{
    // The point is mapped now and the window held by a QPointer, so the action uses neither the
    // widget nor a window destroyed in the meantime.
    QPointer<QWidget> window = widget->window();
    const QPoint point = widget->mapTo(window, at);
    roadstack::act([window, point] {
        if (window) {
            QTest::mouseMove(window, point);
            QTest::mouseClick(window, Qt::LeftButton, {}, point);
        }
    });
}

void click(QWidget *widget)
{
    click(widget, widget->rect().center());
}

// Press, moves and release are separate actions. If the window is destroyed midway, the remaining
// ones do nothing and the loop still ends when the time is up.
void drag(QWidget *widget, QPoint from, QPoint to, double pixelsPerSecond)
{
    QPointer<QWidget> window = widget->window();
    const QPoint start = widget->mapTo(window, from);
    const QPoint end = widget->mapTo(window, to);
    roadstack::act([window, start] {
        if (window) {
            QTest::mouseMove(window, start);
            QTest::mousePress(window, Qt::LeftButton, {}, start);
        }
    });
    // The hand moves at its pace whatever the machine's: each move, on a turn of tavora's loop of
    // its own, goes to where the hand is by then (a busy machine makes fewer, longer moves).
    const double length = QLineF(start, end).length();
    // 200 pixels at 400 per second take 500 ms. The minimum of 1 keeps a very short drag from
    // dividing by zero below.
    const qint64 durationMs = qMax<qint64>(1, qRound64(length * 1000.0 / pixelsPerSecond));
    QElapsedTimer hand;
    hand.start();
    QPoint last = start;
    while (last != end) {
        // Capped at 1, so a late turn lands exactly on the end point and the loop finishes. In the
        // 500 ms example, 125 ms gives 0.25, or 50 pixels along.
        const double share = qMin(1.0, double(hand.elapsed()) / double(durationMs));
        const QPoint there = start + (QPointF(end - start) * share).toPoint();
        if (there != last) {
            roadstack::act([window, there] {
                if (window)
                    QTest::mouseMove(window, there);
            });
            last = there;
        } else {
            // The hand has not yet moved a whole pixel, so no duplicate move is sent.
            roadstack::nextTick();
        }
    }
    roadstack::act([window, end] {
        if (window)
            QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    });
}

// Sends one action per character to the native window, so the focus must already be in the right
// widget. Characters go as Latin-1, which limits the text to that set. Without a native window
// nothing is typed.
void type(QWidget *widget, const QString &text)
{
    QPointer<QWindow> window = widget->window()->windowHandle();
    for (const QChar c : text) {
        roadstack::act([window, c] {
            if (window)
                QTest::keyClick(window, c.toLatin1());
        });
    }
}

void press(QWidget *widget, Qt::Key key)
{
    QPointer<QWindow> window = widget->window()->windowHandle();
    roadstack::act([window, key] {
        if (window)
            QTest::keyClick(window, key);
    });
}

// Looks only at the path of the address, not host or query, and matches case. Views that are not
// on screen count as well.
QWebEnginePage *page(const QString &pathPart)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *view = qobject_cast<QWebEngineView *>(widget);
        if (view && view->page() && view->page()->url().path().contains(pathPart))
            return view->page();
    }
    return nullptr;
}

QJsonValue evaluate(QWebEnginePage *page, const QString &expression, int timeoutMs)
{
    if (!page)
        return QJsonValue(QJsonValue::Undefined);
    // The answer is the expression's JSON text, so that any value comes back whole.
    auto answer = std::make_shared<QString>();
    // Shared with the callback, which may still run after a timeout has ended this function and
    // its locals.
    auto answered = std::make_shared<bool>(false);
    // The parentheses mean only an expression works, not statements. The wrapping object gives a
    // valid document for plain values too: 1 + 1 comes back as {"value":2}. An undefined result
    // loses its key in JSON.stringify and so reads the same as a timeout.
    page->runJavaScript(QStringLiteral("JSON.stringify({value: (%1)})").arg(expression), [answer, answered](const QVariant &v) {
        *answer = v.toString();
        *answered = true;
    });
    if (!waitFor([answered] { return *answered; }, timeoutMs))
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson(answer->toUtf8()).object().value(QStringLiteral("value"));
}

QRect elementRect(QWebEnginePage *page, const QString &selector)
{
    // The selector becomes a quoted, escaped script string by writing it as a one-element JSON
    // array and cutting off the brackets: ["a.next"] turns into "a.next". Quotes inside the
    // selector therefore cannot end the string early.
    const QString script = QStringLiteral(
        "(function () { var e = document.querySelector(%1); if (!e) return null;"
        " var r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact))
                                        .mid(1)
                                        .chopped(1));
    const QJsonArray r = evaluate(page, script).toArray();
    // No matching element yields null and a timeout yields undefined. Both turn into an empty
    // array and end here.
    if (r.size() != 4)
        return QRect();
    return QRect(qRound(r[0].toDouble()), qRound(r[1].toDouble()), qRound(r[2].toDouble()), qRound(r[3].toDouble()));
}

QString describeShown()
{
    QString text;
    QTextStream out(&text);
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!isOnScreen(widget))
            continue;
        // ClickableLabel is tried first so that its text comes from getNormalText(), the same text
        // captioned() compares. A line edit with any echo mode but Normal has its content kept out
        // of the report.
        QString caption;
        if (auto *label = qobject_cast<ClickableLabel *>(widget))
            caption = label->getNormalText();
        else if (auto *plain = qobject_cast<QLabel *>(widget))
            caption = plain->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            caption = edit->echoMode() == QLineEdit::Normal ? edit->text() : QStringLiteral("(hidden text)");
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            caption = button->text();
        const QRect place = onScreenRect(widget);
        out << widget->metaObject()->className() << " \"" << widget->objectName() << "\" " << place.x() << ','
            << place.y() << ' ' << place.width() << 'x' << place.height();
        if (!caption.isEmpty())
            out << " \"" << caption.left(80) << '"';
        out << '\n';
    }
    return text;
}

} // namespace eyes
