// The audio player: a small frameless strip with the title, the play time, the play and pause
// buttons, a close button and a seek bar; the sound comes from the media page in a hidden web view.
#pragma once

#include <corekit/basemovedialog.h>

#include <QPixmap>
#include <QPointF>
#include <QString>

class ClickableLabel;
class CProgressBar;
class KxWebEngineView;

// Only the teacher's window can be operated: it has the buttons, a seek bar that reacts to the
// mouse, and can be dragged within the main window. Every window plays its medium, so that the
// class hears what the window shows; the owners keep the class in step with the signals. The
// window shows itself once the page reports the medium loaded; the close button and a close event
// only hide it (and announce broadClose), the owner deletes it. Positions are in milliseconds.
class AudioPlayWidet : public BaseMoveDialog
{
    Q_OBJECT

public:
    // An empty address loads the page without a medium, for a later setMediaInfo. Runs a local
    // event loop while the view's browser is made (a re-entrancy point).
    AudioPlayWidet(QWidget *parent, QString title, QString url, bool autoPlay, int startMs, int gain);
    ~AudioPlayWidet() override;

    void setTitle(QString title);
    // A new medium for the page; the pause button shows when it plays by itself, else the play
    // button. The buttons stay unclickable until the page reports the medium loaded.
    void setMediaInfo(QString url, QString mediaId, bool autoPlay, int gain);
    void setUrlAndId(QString url, QString mediaId);
    QString getMediaId() const { return m_strMediaId; }
    // Plays or pauses and shows the button that goes with it; announces nothing.
    void setPlaying(bool playing);
    bool isPlaying() const;
    void pause();
    void seekAndPause(int ms);
    void seekAndPlay(int ms);
    // Also moves the seek bar to the position.
    void seekTo(int ms);
    // Shows or hides the close button.
    void setChildVisible(bool visible);
    // Between main-window pixels and the class's ten-thousandths.
    QPointF convertPoint(QPointF point, bool toNormalised) const;

signals:
    void broadPlay(long lTimePoint, QString strName, QString strUrl);
    void broadPause(long lTimePoint, QString strName, QString strUrl);
    // The user moved the position with the seek bar; a thumb drag ends with two, a press with one.
    void broadDrag(long lTimePoint, QString strName, QString strUrl);
    void broadFinished(QString strName, QString strUrl);
    void broadClose();
    void broadLoadSuccess();
    // The teacher released the mouse on the window: its position.
    void broadAudioWindowMove(QPointF oMovePos);
    void curPlayTimeChanged(long nCurPlayMSce);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend struct PlayerWindowProbe; // the feature's tests read the time text the window paints

    void slot_startBtnClicked();
    void slot_pauseBtnClicked();
    void slot_closeBtnClicked();
    void onMediaLoadSuccess();
    void onCurPlayTimeChanged(long ms);
    void onMediaPlayFinished();
    void onPlayError();
    void onRateBtnPressed();
    void onRateBtnReleased();
    void onCurrentRate(double rate);
    void showPlaying(bool playing);
    void updateTime(int curMs, int totalMs);
    int duration() const;
    long positionAt(double rate) const;

    ClickableLabel *m_pStartBtn = nullptr; // teacher only
    ClickableLabel *m_pPauseBtn = nullptr; // teacher only; visible while playing
    ClickableLabel *m_pCloseBtn = nullptr; // teacher only
    CProgressBar *m_pProgressBar = nullptr;
    KxWebEngineView *m_pWebView = nullptr; // hidden
    QString m_strTitle;
    QString m_strUrl;
    QString m_strMediaId;
    QString m_strTimeText;
    int m_nCurPlayMs = 0;
    bool m_bTeacher;
    QPixmap m_background;
};
