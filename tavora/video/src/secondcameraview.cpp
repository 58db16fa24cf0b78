// The second camera's view.
#include "secondcameraview.h"

#include <video/kxcameraview.h>

#include <pusherlink/devicesetting.h>

#include <QPalette>

SecondCameraView::SecondCameraView(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::black);
    setPalette(ground);
    setAutoFillBackground(true);
}

// Closes the preview here so that its grabber is released before QWidget's destructor deletes the
// remaining children.
SecondCameraView::~SecondCameraView()
{
    closeCameraView();
}

// The size is stored before the preview is made, because createCameraView reads it from the
// members.
void SecondCameraView::openCamera(int width, int height)
{
    m_nCaptureWidth = width;
    m_nCaptureHeight = height;
    closeCameraView();
    createCameraView();
}

void SecondCameraView::createCameraView()
{
    closeCameraView(); // one preview at most, whoever calls
    m_pCameraView = new KXCameraView(this);
    m_pCameraView->setObjectName(QStringLiteral("secondCameraPreview"));
    m_pCameraView->show();
    m_pCameraView->setCaptureSize(m_nCaptureWidth, m_nCaptureHeight);
    m_pCameraView->openCamera(DeviceSetting::instance()->secondCameraInfo().deviceName(), true);
    // Centred for the window's size at this moment, so set the window's geometry first. A 1920 by
    // 1080 window with a 960 by 540 capture puts the preview at (480, 270); a capture larger than
    // the window gives negative offsets and is cropped evenly.
    m_pCameraView->setGeometry((width() - m_nCaptureWidth) / 2, (height() - m_nCaptureHeight) / 2, m_nCaptureWidth,
                               m_nCaptureHeight);
}

void SecondCameraView::closeCameraView()
{
    if (!m_pCameraView)
        return;
    // The grabber is released while the view still exists, and the pointer is cleared afterwards
    // so that a repeated close does nothing.
    m_pCameraView->releaseGrabber();
    delete m_pCameraView;
    m_pCameraView = nullptr;
}

void SecondCameraView::setViewGeometry(int x, int y, int width, int height)
{
    move(x, y);
    resize(width, height);
}
