// The surface of one video stream: keeps a copy of the newest YUV frame handed to it and draws it
// with OpenGL whenever Qt repaints it.
#pragma once

#include <QMutex>
#include <QOpenGLWidget>

class KXVideoFrame;
class VideoRendererOpenGL;

// deliverFrame may run on any thread (the engine's video thread, the GUI thread) while the GUI
// thread paints: the frame lock serialises the copy, its replacement and every use of the
// renderer. Whoever delivers frames from another thread keeps the widget alive meanwhile (the
// tiles' owners deliver under a mutex of their own, under which they also delete tiles) and drops
// its pointer on widgetInvalidated(), the widget's last signal.
class AVideoWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    AVideoWidget(int width, int height, QWidget *parent = nullptr);
    ~AVideoWidget() override;

    // Copies the frame and asks for a repaint; 0. The rotation and mirroring are taken and not
    // used (callers pass 0 and false): the widget always draws the picture upright.
    int deliverFrame(const KXVideoFrame &frame, int rotation, bool mirrored);
    // The renderer's view size, in widget pixels; nothing without a renderer.
    void setViewSize(int width, int height);
    bool hasRenderer() const;
    // The view properties of the renderer (z order and edges as fractions of the view); -1
    // without a renderer.
    int setViewProperties(int zOrder, float left, float top, float right, float bottom);
    // A copy of the newest frame (an empty one before the first).
    KXVideoFrame frameCopy() const;

signals:
    void frameDelivered();
    void widgetInvalidated();
    void viewSizeChanged(int width, int height);

public slots:
    void renderFrame();

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onContextAboutToBeDestroyed();

private:
    VideoRendererOpenGL *m_pRenderer = nullptr; // owned; guarded by m_frameLock outside the constructor
    mutable QMutex m_frameLock;
    KXVideoFrame *m_pFrame = nullptr;           // owned; guarded by m_frameLock
};
