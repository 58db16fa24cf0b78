// The open class's teacher camera window: the own camera's preview, floating on top, with the
// name, a logo and the microphone and camera switches.
#pragma once

#include <corekit/baseresizedialog.h>
#include <corekit/imoduleview.h>

#include <QSize>
#include <QString>

class BGLabel;
class CameraBG;
class KXCameraView;
class MicCameraBtn;
class QLabel;
class QMenu;

// The switches only show the states; the owner turns their signals into requests and mutes.
class OpenClassVideoView : public BaseResizeDialog, public virtual kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    // The trailing flag is the callers' and changes nothing here.
    OpenClassVideoView(const QSize &size, const QString &nickname, QWidget *parent = nullptr, bool = false);
    ~OpenClassVideoView() override;

    // Type 1 beauty, 2 brightness, 3 ruddy, 4 fineness; the value (0 to 1) times 100, cut.
    void setBeautyValue(int type, float value);
    void setBeautyEnabled(bool enabled);
    // Makes the preview when there is none, opens the camera in it and applies the stored beauty.
    void setCameraDevice(QString cameraName);
    // Selects the microphone switch, then emits sigMuteTeaMic.
    void setTeacherMicMuted(bool muted);
    // Selects the camera switch and shows the camera-off picture; no signal.
    void setTeacherCameraMuted(bool muted);
    bool isTeacherMicMuted() const;
    void showOnTop();

    // Resizes the window and lays out its parts.
    void setTileSize(QSize size);
    // Only moves the window to (x, y).
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sigMuteTeaMicCamera(bool bMicMute, bool bCameraMute);
    void sigMuteTeaMic(bool bMute);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool checkResizeViewValid(QPoint globalPos) override;
    void resizeView(QSize size) override;

private:
    void buildMenu();
    void layoutChildren();
    void slot_micClicked();
    void slot_cameraClicked();

    KXCameraView *m_pCameraView = nullptr; // child
    MicCameraBtn *m_pMicButton = nullptr;
    MicCameraBtn *m_pCameraButton = nullptr;
    CameraBG *m_pCameraBackground = nullptr;
    BGLabel *m_pNameLabel = nullptr;
    QLabel *m_pLogoLabel = nullptr;
    QMenu *m_pContextMenu = nullptr;
    QString m_strName;
    int m_nBorder = 2;
};
