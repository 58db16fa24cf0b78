/*
 * Turns window sizes and recording modes into sizes and rectangles by arithmetic alone. The
 * functions keep no state and touch no widget, so the caller passes in everything they depend on,
 * the previous recording rectangle included, and stores the result.
 */
#include "layoutrules.h"

#include <corekit/globalenum.h>

namespace layoutrules {

QRect coursewareRect(int width, int height, Corner corner)
{
    // For 1920 by 1040 the free area is 1335 by 900, so u4 is 333, u3 is 300 and u is 300. The
    // left edge comes to 167.5, which gives 167 truncated or 168 rounded; the top is 80 and the
    // size 1220 by 920.
    const int availW = width - LeftMargin - 130 - ColumnWidth - RightMargin;
    const int availH = height - TopMargin - BottomMargin - 30;
    // The division is done in whole numbers before the cast, so u has no fraction.
    const float u4 = float(availW / 4);
    const float u3 = float(availH / 3);
    const bool wide = u4 > u3;
    const float u = wide ? u3 : u4;
    const float left = (availW - 4 * u) / 2 + LeftMargin;
    const float top = (availH - 3 * u) / 2 + TopMargin;
    const bool round = wide && corner == Corner::RoundWhenWide;
    const int x = round ? int(left + 0.5f) : int(left);
    const int y = round ? int(top + 0.5f) : int(top);
    // The extra 20 goes onto the size after centring, so the board reaches 20 further right and
    // down.
    return QRect(x, y, int(4 * u + 20), int(3 * u + 20));
}

StripAndBoard stripAndBoard(const QRect &window)
{
    const float availH = float(window.height() - TopMargin - BottomMargin - 10);
    const float availW = float(window.width() - LeftMargin - RightMargin);
    // The board is 23 units wide and 17 high (tenths of a tile unit); shrink until it fits.
    float u = availH / 20 - 1;
    // For 1920 by 1040, u starts at 45 and needs 1759.5 of the 1745 available, so it drops to 42.
    // That gives small tiles of 224 by 126, big ones of 336 by 189 and a board of 1662 by 734.
    while (u * 17 / 10 * 23 > availW)
        u = u - 3;

    StripAndBoard out;
    out.smallVideo = QSizeF(int(u * 3 / 9 * 16), int(u * 3));
    const double ud = u;
    out.bigVideo = QSizeF(int(ud * 1.5 * 3 / 9 * 16), int(ud * 1.5 * 3));
    out.board = QSizeF(int(u * 17 / 10 * 23 + 20), int(u * 17 + 20));
    out.strip = QSizeF(out.smallVideo.width() * 7 + 30, out.smallVideo.height() + 5);
    out.stripPos = QPoint(int((window.width() - out.strip.width()) / 2), TopMargin);
    out.boardPos = QPoint(int((window.width() - out.board.width()) / 2),
                          int(TopMargin + out.smallVideo.height() + 10));
    out.toolBar = QPointF(window.width() - 60, out.boardPos.y());
    return out;
}

QRect openRecordingRect(int mode, const QRect &window, const QList<QRect> &screens, const QPoint &mainWindowPos,
                        const QRect &courseware, const QRect &previous)
{
    switch (mode) {
    case GlobalEnum::RecordingFull:
        return screens.size() > 1 ? screens.at(1) : window;
    case GlobalEnum::RecordingWindow:
    case GlobalEnum::RecordingGreenScreen:
        // The board is in the main window's coordinates; the shift turns them into screen
        // coordinates.
        return courseware.translated(mainWindowPos);
    default:
        return previous;
    }
}

std::optional<QRect> openCameraRect(int mode, bool partner, const QRect &recording, const QPoint &screenTopRight,
                                    const QSize &size, int below)
{
    const int w = size.width();
    const int h = size.height();
    // Tested first, because the next condition accepts the full mode as well.
    if (mode == GlobalEnum::RecordingFull && partner)
        return QRect(screenTopRight.x() - w - 10, screenTopRight.y() + below + 10, w, h);
    // right() is x + width - 1: a recording 1920 wide at x 0 and a camera 320 wide give x 1599.
    if (mode == GlobalEnum::RecordingWindow || mode == GlobalEnum::RecordingGreenScreen
        || mode == GlobalEnum::RecordingFull)
        return QRect(recording.right() - w, recording.y() + below, w, h);
    return std::nullopt;
}

} // namespace layoutrules
