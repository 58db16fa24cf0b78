// The strip along a six-seat tile's lower edge: the name, the microphone level, the muted hint.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class CTextToolTip;
class ClickableLabel;
class ProgressBar;
class QLabel;

// A name too long for the bar ends in an ellipsis and shows itself whole in a tip above the
// cursor while hovered. On a teacher's client (setTeacherClient) the bar also says "mute" while
// the participant's microphone is forbidden.
class BottomBar : public QWidget
{
    Q_OBJECT

public:
    BottomBar(QString userId, QString nickname, int width, QWidget *parent);

    // Whether the logged-in user of this client is a teacher; lays the bar out again.
    void setTeacherClient(bool teacher);
    void setBarWidth(int width);
    void setMute(bool mute);
    // Shows the level bar at value of maximum.
    void setVolume(int value, int maximum);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slot_showFullName();

private:
    void layoutItems();

    ClickableLabel *m_pNameLabel;  // child
    QLabel *m_pHintIcon;           // child
    QLabel *m_pMuteLabel = nullptr; // child, on a teacher's client only
    ProgressBar *m_pVolumeBar;     // child
    QString m_userId;
    QString m_nickname;
    QFont m_font;
    CTextToolTip *m_pToolTip = nullptr; // made on first use, a child of the bar's window
};
