// The main window's strip of window buttons at its top-right corner: settings, minimise, close.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class ClickableLabel;
class QPixmap;

// Narrow (no settings button) until showSettingButton(true); the strip takes the size of its
// background picture, so its owner places it anew after every change.
class WindowOperation : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit WindowOperation(QWidget *parent = nullptr);
    ~WindowOperation() override;

    void showSettingButton(bool show);
    // Moves the strip to (x, y); the size stays its picture's.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void doSetting();
    void doResize();
    void doClose();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onSettingClicked();

    QPixmap *m_pNarrowBackground = nullptr; // owned
    QPixmap *m_pWideBackground = nullptr;   // owned
    QPixmap *m_pBackground = nullptr;       // one of the two
    ClickableLabel *m_pSettingButton = nullptr;
    ClickableLabel *m_pMinimizeButton = nullptr;
    ClickableLabel *m_pCloseButton = nullptr;
};
