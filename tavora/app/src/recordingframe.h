// The red corner brackets around the screen-recording rectangle of an open class that has not begun.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class IWidgetContainer;

// Owned by the application mediator. The pieces are children of the main window from their
// creation; the window's layout places them around the recording rectangle.
class RecordingFrame
{
public:
    RecordingFrame() = default;
    RecordingFrame(const RecordingFrame &) = delete;
    RecordingFrame &operator=(const RecordingFrame &) = delete;
    ~RecordingFrame();

    // Eight new pieces under the ids 19 to 26 (pieces shown before are taken away first).
    void add(IWidgetContainer *window, QWidget *parent);
    // Out of the window's table, then hidden and deleted.
    void remove(IWidgetContainer *window);
    bool isShown() const;

private:
    void deletePieces();

    // Horizontal on even indexes (ids 19, 21, 23, 25), vertical on odd ones. The main window
    // may be deleted first, and its children with it.
    std::array<QPointer<QWidget>, 8> m_pieces;
};
