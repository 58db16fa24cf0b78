// The student's pop-up of a reward for everyone: the waiting bottle and a receive button that counts down.
#pragma once

#include <corekit/smallpopbaseform.h>

#include <QMetaObject>
#include <QString>
#include <QTimer>

class ClickableLabel;
class StuReceiveIndividualRewardForm;

// A window without close button that deletes itself when closed. The button reads 10 seconds at
// once and one less every second; at 0 the next tick closes the form with nothing reported. A
// receive opens the bottle once the current pass of its loop has ended, plays the opening with the
// count over the screen mask and then reports. Every tick shows the screen mask for the form,
// and whichever way the form closes it releases it.
class StuReceiveEveryoneRewardForm : public SmallPopBaseForm
{
    Q_OBJECT

public:
    StuReceiveEveryoneRewardForm(QString teacherId, int rewardCount, QWidget *parent);
    ~StuReceiveEveryoneRewardForm() override;

    static constexpr int TickMs = 1000;

signals:
    void recevieClick(QString strTeacherId, int nRewardCount);

public slots:
    void onTimeout();
    void afterReceived();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onReceiveClicked();

private:
    // Stops the countdown, closes the form (and so deletes it) and releases the mask.
    void finish();

    QString m_strTeacherId;
    int m_nRewardCount;
    int m_nCountdown = 9;
    QTimer m_timer;
    StuReceiveIndividualRewardForm *m_pBottle = nullptr;
    ClickableLabel *m_pReceiveButton = nullptr;
    QMetaObject::Connection m_afterPass;
};
