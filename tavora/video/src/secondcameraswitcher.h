// The open class's "open camera" / "close camera" switch of the second camera.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

// Greyed and deaf to presses when the machine has at most one usable camera (counted once, at
// construction); the owner opens and closes the second camera's view on its signal.
class SecondCameraSwitcher : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit SecondCameraSwitcher(QWidget *parent = nullptr);

    bool isOpen() const { return m_bOpen; }
    bool isDisabled() const { return m_bDisabled; }
    // Moves the switch to (x, y); the size stays.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void openSecondCamera(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_bOpen = false;
    bool m_bDisabled = false;
};
