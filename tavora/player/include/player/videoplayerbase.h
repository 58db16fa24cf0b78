// The base of the video player windows: a frameless window dragged by its surface, resized at
// its bottom-right corner in its picture's proportions, announcing its moves and resizes.
#pragma once

#include <corekit/basemovedialog.h>

#include <QPointF>
#include <QSize>

class ClickableLabel;
class MoveWebEngineVidew;
class QMouseEvent;

// Built with canOperate false the window neither moves, nor resizes, nor announces anything. The
// placement rule (playerplacement.h) is applied by the constructor. A resize starts when the left
// button is held in the grip (6 x 16 and 16 x 6 pixels at the corner) and follows the picture that
// the web view reports, at least 200 pixels wide and within the main window and the movement
// bounds. Releases within 350 ms of the press count as clicks: a release announces the window's
// position unless it ends a double click, a resize or a full-screen window; the release of a
// resize that did not move the window announces the new bottom-right corner. Points are in the
// coordinates of the window's own geometry (its parent's, or the screen's for a top-level window).
class VideoPlayerBase : public BaseMoveDialog
{
    Q_OBJECT

public:
    VideoPlayerBase(QWidget *parent, bool canOperate);
    ~VideoPlayerBase() override;

    // True when a press that reached the web view is kept from the page.
    virtual bool isOverResizeGrip();
    virtual void setControlsHidden(bool hidden);
    // The enlarged mode, in which the window is not resized; hides QWidget's own.
    virtual bool isFullScreen();
    // The size whose proportions the window keeps.
    virtual QSize mediaSize();
    virtual void setVideoSize(const QSize &size);

    // The window's position at the last press on any video window of the process.
    static QPoint pressPosition();

    // Public as in the base: the web view hands its mouse events to them.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Does nothing, so that a double click is not taken for a press.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

signals:
    void videoWindowMove(QPointF oMovePos);
    void videoWindowResize(QPointF oResizedRBPos);

protected:
    // The steps of a move, for windows that vary it.
    QPoint pointerPos(const QMouseEvent *event) const;
    bool isInResizeGrip(const QPoint &pointer) const;
    // Whether a resize towards the pointer would leave the main window or the movement bounds.
    bool isResizeOutOfBounds(const QPoint &pointer) const;
    // The size whose bottom-right corner is at the pointer.
    QSize proposedSize(const QPoint &pointer) const;
    // On the window and on its web view, which covers it.
    void setWindowCursor(Qt::CursorShape shape);

    int m_nClickCount = 0;
    MoveWebEngineVidew *m_pWebView = nullptr; // set by the subclass; a child
    bool m_bResizing = false;
    bool m_bCanOperate;
    ClickableLabel *m_pCloseBtn = nullptr; // set by the subclass; a child
    int m_nPressTime = 0;                  // milliseconds since midnight
};
