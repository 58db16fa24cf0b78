// The pusher's status window: a small translucent panel at the top right that tells whether the
// class is pushed and how well.
#pragma once

#include <castcore/ndstreamstatus.h>
#include <corekit/sysstatus.h>

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

// It shows only what it is given; every setter but setRecording repaints. Two modes by the
// pushing flag: "waiting" in large black letters, or the status lines (loss, delay, connection,
// bandwidth, and the CPU and memory lines once a sample came) in the colour the state gives.
// A window of the desktop from its construction, frameless, on top; the left button drags it.
// GUI thread only.
class FloatWidget : public QWidget
{
    Q_OBJECT

public:
    // The base size is 135 x 70, or 135 x 90 with showDetails; placed at the primary screen's
    // right edge, 90 pixels down.
    FloatWidget(QWidget *parent, bool showDetails);
    ~FloatWidget() override;

    void setPushing(bool pushing);
    void setStreamStatus(NDStreamStatus status);
    void setLossRate(double lossRate);
    void setDelay(qint64 delayMs);
    // No repaint: the mark shows with the next update.
    void setRecording(bool recording);
    // The CPU and memory lines of the processes and the machine's total: the window grows to
    // fit them, 55 pixels wider than its base, moving left by as much whenever its size changes.
    void setSysStatus(const QList<SysStatus> &statuses, double totalCpu);
    void setShowDetails(bool showDetails);

    // The text the window shows now, as painted.
    QString displayText() const;
    // The colour of that text.
    QColor textColour() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // "(record:on)" or "(record:off)" when "/debug/enable" is 1, else nothing.
    QString recordInformation() const;

    const QSize m_baseSize;
    QPoint m_dragOffset;
    quint32 m_bandwidthKbps = 0;
    NDStreamStatus m_streamStatus;
    bool m_pushing = false;
    double m_lossRate = 0.0;
    qint64 m_delayMs = 0; // -1: the probe got no answer
    bool m_showDetails = false;
    bool m_recording = false;
    QString m_systemText; // begins with its own line break
    bool m_alarm = false;
};
