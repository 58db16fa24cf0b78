// The video tile: one participant's video inside a thin border, or the no-video picture.
#pragma once

#include <corekit/baseresizedialog.h>
#include <corekit/imoduleview.h>

#include <QPainterPath>
#include <QSize>
#include <QString>

#include <atomic>

class AVideoWidget;
class QLabel;
class QMouseEvent;

// The first argument of mouseEvent.
enum MouseEventType {
    MouseMove = 0,
    MousePress = 1,
    MouseRelease = 2,
};

// Carries the participant's ids so that the video mediators and the strip find the tile of a
// user or a seat, and reports the mouse so that the strip can drag it. GUI thread only, except
// setVideoOn and videoWidget, which the mediators reach from the engine's frame thread (see there).
class BaseVideoView : public BaseResizeDialog, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    // The video widget is made at once, at the given size; the tile starts with video off.
    BaseVideoView(bool canMove, bool showResizeGrip, QSize size, int userType, QString nickname, QString userId,
                  QString windowId, uint channelUid, int border, QWidget *parent);
    ~BaseVideoView() override;

    QString userId() const;
    QString windowId() const;
    void setWindowId(QString windowId);
    uint uid() const;
    void setUid(uint channelUid);

    // The tile's widget. On the GUI thread one is made (at the last tile size) when there is
    // none; on any other thread the current one is returned, null included: a widget is never
    // made off the GUI thread.
    AVideoWidget *videoWidget();
    // Drops the widget (deleted at the next turn of the event loop, its last frame with it) for a
    // new one at the last tile size; false, and nothing made, when there was none.
    bool resetVideoWidget();
    // On hides the no-video picture, off shows it. Called on another thread it hands the change
    // to the GUI thread (once per change, not once per frame).
    void setVideoOn(bool on);

    // Resizes the tile and its widget (less the border on every side) and redraws the no-video
    // picture to the new size.
    virtual void setTileSize(QSize size);
    virtual void updateEmpowerState() = 0;
    // The tile's outline, through which the no-video picture is drawn.
    virtual QPainterPath shapePath(int width, int height);

    // Moves the tile to (x, y); the size is the tile's own.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    // Press, move (while the base drags the tile) and release, only while the tile may move.
    void mouseEvent(MouseEventType oMouseEventType, QMouseEvent *event, QWidget *pWidget);

protected:
    void resizeView(QSize size) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    int border() const { return m_border; }
    QString nickname() const { return m_nickname; }
    int userType() const { return m_userType; }

private:
    void createVideoWidget();
    void applyVideoOn(bool on);
    void refreshNoVideoPicture();

    uint m_channelUid;
    QString m_nickname;
    int m_userType;
    QString m_windowId;
    QString m_userId;
    QLabel *m_pNoVideoLabel = nullptr;                // child
    QString m_noVideoPicture;
    // Owned (a child). Written on the GUI thread only, read by the frame thread too.
    std::atomic<AVideoWidget *> m_pVideoWidget{nullptr};
    bool m_videoOn = false;
    // The last state asked for from any thread; keeps the frame thread from posting per frame.
    std::atomic<bool> m_videoOnAsked{false};
    int m_border;
    int m_tileWidth;
    int m_tileHeight;
};
