// The classroom program's one top-level window: frameless over the primary screen's available
// area, a light title band, the window buttons and the background, and the features' module views
// placed by the class type's layout.
#pragma once

#include "iwidgetcontainer.h"

#include <common/imainwindowrect.h>

#include <QRect>
#include <QWidget>

#include <memory>

class Background;
class BaseLayout;
class WindowOperation;

class BaseMainWindow : public QWidget, public IWidgetContainer, public IMainWindowRect
{
    Q_OBJECT

public:
    explicit BaseMainWindow(QWidget *parent = nullptr);
    ~BaseMainWindow() override;

    // Takes the rectangle as its geometry and as W and H of the layouts; the landing panels and
    // the background follow it.
    void setWindowRect(const QRect &rect) override;

    kxmoduleview::IModuleView *addModuleView(ModuleViewInfo *info) override;
    void removeModuleViews(int moduleId) override;
    void removeModuleView(ModuleViewInfo *info) override;
    // Forgets every view (sign-out); the views stay where and as they are.
    void clearModuleViews();

    // A new layout for the class type (1, 2, 3; any other: none), its areas computed at once;
    // the views follow at the next placeFixedViews.
    void setClassType(int classType);
    // The strip's settings button, shown in a room; the strip keeps to the top-right corner.
    void showSettingButton(bool show);
    // The views the window places itself (title, strip, landing panels, user icon), then the layout's.
    void placeFixedViews();

signals:
    void doSetting();
    void doClose();
    void doScreenShot(bool hideOtherWidget);
    void doShowOpenPhoneticQues();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The teacher's function keys: F2 and F4 screen shots, F3 the phonetic question.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Makes the window the widget's parent, keeping it shown if it was.
    void adopt(QWidget *widget);

    WindowOperation *m_pWindowOperation = nullptr;
    QRect m_leftPanel;
    QRect m_rightPanel;
    Background *m_pBackground = nullptr;
    std::unique_ptr<BaseLayout> m_pLayout;
    QRect m_windowRect;
};
