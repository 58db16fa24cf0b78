// The class-begin bar: the countdown to the scheduled start and the button that begins the class.
#pragma once

#include <corekit/imoduleview.h>

#include <QString>
#include <QWidget>

class ClickableLabel;
class QPixmap;
class QTimer;

// States: 0 waiting (the countdown runs), 1 late (the start has passed), 2 class over. Placed by
// the main window as module 17; it only tells the live-status mediator by its signal.
class CClassBegin : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    CClassBegin(int secondsToStart, int state, QWidget *parent);
    ~CClassBegin() override;

    // No effect when unchanged; otherwise the background of the state, the timer again in the
    // waiting state (with the seconds left from before; stopped in the others) and the button
    // at the right edge.
    void setClassState(int state);
    // "classbegin" when first, "rebegin" otherwise.
    void setBtnText(bool first);
    void setViewGeometry(int x, int y, int width, int height) override;

    int classState() const { return m_state; }
    int secondsLeft() const { return m_seconds; }
    QString timeText() const { return m_timeText; }
    // What the bar says now.
    QString text() const;
    bool firstText() const { return m_firstText; }
    ClickableLabel *button() const { return m_pButton; }
    QTimer *timer() const { return m_pTimer; }

signals:
    void sig_sendClassBegin();

public slots:
    void slot_classBeginClicked();
    // One second of the countdown.
    void onTick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void makeBackground();

    ClickableLabel *m_pButton = nullptr;
    QPixmap *m_pBackground = nullptr; // owned
    QTimer *m_pTimer = nullptr;       // a child
    int m_state = 0;
    int m_seconds = 0;
    QString m_timeText = QStringLiteral("00:00");
    bool m_firstText = true;
};
