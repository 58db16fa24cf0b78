// The live player window: the live page plays a live HLS address in a frameless, black window
// that offers only a close button.
#pragma once

#include <player/videoplayerbase.h>

#include <QSize>
#include <QString>

// Deleted when it closes. A closable window shows its close button while the pointer is over it;
// one that is not closable never does. It is dragged by its surface except its bottom 30 pixels,
// and resized at its grip freely, to at least 250 pixels wide; nothing of the page is announced.
class VideoM3u8Player : public VideoPlayerBase
{
    Q_OBJECT

public:
    // Runs a local event loop while the view's browser is made (a re-entrancy point).
    VideoM3u8Player(QWidget *parent, bool canOperate, QString url, QSize size, bool closable);
    ~VideoM3u8Player() override;

    bool isOverResizeGrip() override;
    void setControlsHidden(bool hidden) override;
    void setVideoSize(const QSize &size) override;

    void mouseMoveEvent(QMouseEvent *event) override;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_bClosable;
    bool m_bOverGrip = false;
};
