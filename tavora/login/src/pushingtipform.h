// The countdown before pushing: a small modal dialog that counts 32 seconds before the class begins.
#pragma once

#include <corekit/popupdialog.h>

#include <QPixmap>
#include <QString>
#include <QTimer>

class QLabel;

// No close button and no cancel: it ends by counting down, or when its owner deletes it.
class PushingTipForm : public PopupDialog
{
    Q_OBJECT

public:
    explicit PushingTipForm(QWidget *parent);
    ~PushingTipForm() override;

    // 32 again, shown, the first step at once, then one a second.
    void startCountDown();

    int countdown() const { return m_countdown; }
    QString secondsText() const;
    const QTimer &timer() const { return m_timer; }

signals:
    void pushingCountDownFinished();

public slots:
    void onTimerOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString secondsOf(int seconds) const;

    QPixmap m_background;
    QLabel *m_pSecondsLabel = nullptr;
    QTimer m_timer;
    int m_countdown = 32;
};
