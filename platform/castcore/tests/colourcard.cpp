// The tests' picture of known colours.
#include "colourcard.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest/QTest>

namespace {

// Paints a window of four flat colours beside changing noise, and checks pictures for those
// colours. Painting and checking read this one table, whose rectangles are fractions of the card,
// so a changed patch changes both. The check also takes the card's place as fractions of the
// picture, so it serves pictures of the whole display and of the card alone, at different sizes.
const ColourCard::Patch cardPatches[] = {
    {{0.0, 0.0, 0.25, 0.5}, QColor(230, 30, 30), "red"},
    {{0.25, 0.0, 0.25, 0.5}, QColor(30, 200, 40), "green"},
    {{0.0, 0.5, 0.25, 0.5}, QColor(30, 50, 220), "blue"},
    {{0.25, 0.5, 0.25, 0.5}, QColor(240, 240, 240), "white"},
};

} // namespace

ColourCard::ColourCard()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_noise(160, 180, QImage::Format_RGB32)
{
    setGeometry(place());
    // Qt then does not clear the background before painting, so paintEvent has to cover the whole
    // card: patches on the left half, noise on the right.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_noiseTimer.setInterval(66);
    QObject::connect(&m_noiseTimer, &QTimer::timeout, this, [this] {
        for (int y = 0; y < m_noise.height(); ++y) {
            // Format_RGB32 holds a pixel as 0xffRRGGBB in 32 bits, so a row can be written as
            // quint32: 24 random bits under a top byte of ff.
            auto *line = reinterpret_cast<quint32 *>(m_noise.scanLine(y));
            for (int x = 0; x < m_noise.width(); ++x)
                line[x] = 0xff000000u | (QRandomGenerator::global()->generate() & 0xffffffu);
        }
        // Moves only the left edge: of a card 640 wide, x from 320 on is repainted.
        update(rect().adjusted(width() / 2, 0, 0, 0));
    });
    m_noiseTimer.start();
}

bool ColourCard::showOnScreen()
{
    show();
    raise();
    return QTest::qWaitForWindowExposed(this, 10000);
}

const ColourCard::Patch *ColourCard::patches(int *count)
{
    *count = int(sizeof cardPatches / sizeof cardPatches[0]);
    return cardPatches;
}

void ColourCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Patch &patch : cardPatches) {
        const QRectF r = patch.where;
        // On the 640 x 360 card the green patch comes to x 160, y 0, 160 wide and 180 high.
        painter.fillRect(QRectF(r.x() * width(), r.y() * height(), r.width() * width(), r.height() * height()), patch.colour);
    }
    // The noise, scaled up so that its grains survive the encoder's scaling.
    painter.drawImage(QRect(width() / 2, 0, width() / 2, height()), m_noise);
}

::testing::AssertionResult showsTheCard(const QImage &picture, const QRectF &cardInPicture)
{
    if (picture.isNull())
        return ::testing::AssertionFailure() << "no picture";
    // Leaves room for what scaling and lossy encoding do to a colour. Any two patches differ by at
    // least 180 in some channel, more than twice this, so no pixel can match two of them.
    constexpr int tolerance = 40;
    int count = 0;
    const ColourCard::Patch *patch = ColourCard::patches(&count);
    for (int i = 0; i < count; ++i, ++patch) {
        const QPointF centre = patch->where.center();
        // The centre is furthest from the edges, where scaling blends neighbouring colours. For a
        // card at (100, 100) on a 1920 x 1080 picture, red's centre (0.125, 0.25) falls at about
        // (180, 190).
        const QPoint at(int((cardInPicture.x() + centre.x() * cardInPicture.width()) * picture.width()),
                        int((cardInPicture.y() + centre.y() * cardInPicture.height()) * picture.height()));
        const QColor seen = picture.pixelColor(at);
        const QColor &wanted = patch->colour;
        if (std::abs(seen.red() - wanted.red()) > tolerance || std::abs(seen.green() - wanted.green()) > tolerance ||
            std::abs(seen.blue() - wanted.blue()) > tolerance)
            return ::testing::AssertionFailure() << "the " << patch->name << " quarter at (" << at.x() << ", " << at.y()
                                                 << ") of " << picture.width() << " x " << picture.height() << " is ("
                                                 << seen.red() << ", " << seen.green() << ", " << seen.blue() << ")";
    }
    return ::testing::AssertionSuccess();
}
