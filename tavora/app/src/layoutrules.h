// The arithmetic of the class-type layouts: areas from the window size, the type-2 tile sizes,
// the screen-recording rectangle of the open class and where its camera windows go.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace layoutrules {

// The margins the three layouts keep inside the main window.
constexpr int TopMargin = 80;
constexpr int BottomMargin = 30;
constexpr int LeftMargin = 100;
constexpr int RightMargin = 75;
// The right column of types 1 and 3 (teacher video, chat) and its tiles.
constexpr int ColumnWidth = 280;
constexpr int BigVideoHeight = 210;

// Types 1 and 3 place a 4:3 board beside the right column. Type 1 truncates the board's left
// and top; type 3 rounds them when the width is the roomier side.
enum class Corner { Truncate, RoundWhenWide };
QRect coursewareRect(int width, int height, Corner corner);

// Type 2: a strip of student tiles above a wide board, from the window rectangle.
struct StripAndBoard
{
    QSizeF smallVideo;
    QSizeF bigVideo;
    QSizeF board;
    QSizeF strip;
    QPoint stripPos;
    QPoint boardPos;
    QPointF toolBar;
};
StripAndBoard stripAndBoard(const QRect &window);

// The open class's recording rectangle by recording mode: 2 the window on one screen, else the
// first screen after the primary one (screens in index order, the primary first); 1 and 3 the
// board moved by the main window's position; any other mode keeps the previous rectangle.
QRect openRecordingRect(int mode, const QRect &window, const QList<QRect> &screens, const QPoint &mainWindowPos,
                        const QRect &courseware, const QRect &previous);

// Where a camera window of the open class goes, its size kept: at the recording rectangle's
// top-right corner (modes 1 and 3, and 2 without a partner) or 10 pixels inside screen 0's
// top-right corner (mode 2 with a partner), lowered by below; nothing in other modes.
std::optional<QRect> openCameraRect(int mode, bool partner, const QRect &recording, const QPoint &screenTopRight,
                                    const QSize &size, int below);

} // namespace layoutrules
