// The video windows' web view: its mouse events reach the player window first, so that dragging on
// the picture drags the window.
#pragma once

#include <player/kxwebengineview.h>

class VideoPlayerBase;

// Moves, presses and releases go to the player window's handlers and then to the page, except a
// press the window keeps (isOverResizeGrip). A double click goes to the page only. No menu.
class MoveWebEngineVidew : public KxWebEngineView
{
    Q_OBJECT

public:
    // The player is the parent; a parent that is no VideoPlayerBase leaves the mouse to the page.
    explicit MoveWebEngineVidew(QWidget *player);
    ~MoveWebEngineVidew() override;

protected:
    bool event(QEvent *event) override;

private:
    VideoPlayerBase *m_pPlayer;
};
