// The open class's view of the second camera: a black frameless window with the camera's picture
// centred at its capture size.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class KXCameraView;

// At most one preview at a time; it takes a camera other than the teacher window's.
class SecondCameraView : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit SecondCameraView(QWidget *parent = nullptr);
    ~SecondCameraView() override;

    // Keeps the size as the capture size and opens the preview anew.
    void openCamera(int width, int height);
    void createCameraView();
    // Releases and deletes the preview; nothing when there is none.
    void closeCameraView();
    KXCameraView *cameraView() const { return m_pCameraView; }

    void setViewGeometry(int x, int y, int width, int height) override;

private:
    int m_nCaptureWidth = 960;
    int m_nCaptureHeight = 540;
    KXCameraView *m_pCameraView = nullptr; // child
};
