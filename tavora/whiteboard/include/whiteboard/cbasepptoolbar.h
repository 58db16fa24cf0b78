// The common part of the page-turning bars: the previous and next buttons, their lock after a
// turn, and the Left and Right keys of the courseware window.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class ClickableLabel;
class QTimer;

// 175 x 105. A turn by button disables both buttons and, unless the hold flag is set, enables
// them again 500 ms later; with the hold flag only setBtnEnabled(true) does. A turn records in
// the live-class state that the next page change comes from a click. Bars without buttons (a
// student's) still turn by key.
class CBasePPTToolBar : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit CBasePPTToolBar(QWidget *parent = nullptr);
    ~CBasePPTToolBar() override;

    // Qt::Key_Left or Qt::Key_Right from the courseware window. Without the hold flag a key turns
    // once per re-enable; with it, once per setBtnEnabled(true).
    void keyPressed(int key);
    // True also marks that the mediator handled a turn (a key may turn again in hold mode).
    void setBtnEnabled(bool enabled);
    void setBtnDisabled(bool disabled);
    void setHoldMode(bool hold);

    // Moves the bar; its size stays.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_leftBtnClicked();
    void sig_rightBtnClicked();
    void sig_fixedBtnClicked(int nPage);

public slots:
    void slot_leftBtnClicked();
    void slot_rightBtnClicked();

protected:
    // Creates the two buttons, connected to the slots; subclasses give them pictures and places.
    virtual void initializeItems();

    ClickableLabel *m_pPreBtn = nullptr;
    ClickableLabel *m_pLastBtn = nullptr;

private:
    void turn(const char *button, const char *handler, void (CBasePPTToolBar::*signal)());
    void reEnable();
    void enableButtons(bool enabled);

    QTimer *m_pReEnableTimer = nullptr;
    bool m_keyReady = true;
    bool m_hold = false;
    bool m_enabledSinceTurn = true;
};
