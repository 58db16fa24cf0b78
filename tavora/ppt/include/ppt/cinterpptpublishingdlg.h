// The countdown shown while a published interactive courseware question runs.
#pragma once

#include <corekit/functionmodulestatus.h>
#include <corekit/smallpopbaseform.h>

class QLabel;
class QTimer;

// Not modal, above the program's other windows, with a title-bar close button. The countdown is
// measured from the wall clock, so late ticks do not slow it down. At zero the dialog emits
// sig_publishtimeout once and hides; it is neither closed nor deleted then, and its owner may
// show it again. Closed by any way, it deletes itself; sendClose tells the holder of a pointer
// to it, also when it goes with its parent without having been closed.
class CInterPptPublishingDlg : public SmallPopBaseForm
{
    Q_OBJECT

public:
    // Starts the countdown when seconds is above 0; with 0 it shows 0:00 and never ticks.
    CInterPptPublishingDlg(int seconds, QWidget *parent);
    ~CInterPptPublishingDlg() override;

    // Counts seconds from now, restarting the ticks when seconds is above 0; the text stays until
    // the next tick.
    void restartCountdown(int seconds);

public slots:
    // The close button closes the dialog; sendClose goes out from the close itself.
    void onCloseBtnClick() override;

signals:
    void sig_publishtimeout();
    // On every show: the courseware exercise is in operation. The owner enters it in the
    // table of modules (FunctionModuleStatus::updateStatus); the dialog never clears it.
    void sig_moduleInOperation(FunctionModuleStatus::FuncModuleName module, bool inOperation);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void slot_tick();

private:
    void announceClose();

    QLabel *m_pCountdownLabel = nullptr;
    QTimer *m_pTickTimer = nullptr;
    int m_nCountdownSeconds = 0;
    qint64 m_nStartTime = 0; // ms since the epoch
    bool m_bCloseAnnounced = false;
};
