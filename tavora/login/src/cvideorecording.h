// The recording bar: the time in class (or past the scheduled end) and the button that ends the class.
#pragma once

#include <corekit/imoduleview.h>

#include <QString>
#include <QWidget>

class ClickableLabel;
class QLabel;
class QPixmap;
class QTimer;

// Placed by the main window as module 18. Its clock runs from each start until stopAndHide; once
// the count reaches the scheduled end it counts the time past it, and stays "over".
class CVideoRecording : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    // The scheduled end in ms since the epoch; the offset is the local clock minus the server's, in ms.
    CVideoRecording(qint64 endTime, qint64 serverOffsetMs, QWidget *parent);
    ~CVideoRecording() override;

    void startClock();
    void stopAndHide();
    void startAndShow();
    void setViewGeometry(int x, int y, int width, int height) override;

    bool isOver() const { return m_over; }
    int count() const { return m_count; }
    int remaining() const { return m_remaining; }
    QString timeText() const { return m_timeText; }
    QString text() const;
    ClickableLabel *button() const { return m_pButton; }
    QTimer *timer() const { return m_pTimer; }

signals:
    void sig_sendClassOver(bool bOverTime);

public slots:
    void slot_classOverClicked();
    // One second of the clock.
    void onTick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ClickableLabel *m_pButton = nullptr;
    QPixmap *m_pBackground = nullptr; // owned
    QLabel *m_pRecordingIcon = nullptr;
    QTimer *m_pTimer = nullptr;       // a child
    bool m_over = false;
    int m_count = 0;
    int m_remaining = 0;
    QString m_timeText = QStringLiteral("00:00:00");
    qint64 m_endTime = 0;
    qint64 m_serverOffsetMs = 0;
};
