// The video player window: a frameless, black, resizable window in which the media page plays a
// video in its proportions, with minimise and close buttons at the top right and a control bar at
// the bottom that hides itself while the pointer is away.
#pragma once

#include <player/videoplayerbase.h>

#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimer>

class VideoControlWidget;

// Only the teacher's window shows the minimise and close buttons; only an operable one the play
// and full-screen buttons, and only its seek bar reacts. The full-screen mode takes the courseware
// area's place and size, not the screen's. A close click or event only announces videoClosed: the
// owner removes the window. Positions are in milliseconds.
class VideoPlayWidget : public VideoPlayerBase
{
    Q_OBJECT

public:
    // The window's size and place before it entered the full-screen mode.
    struct NormalGeometry
    {
        QSize size;
        QPoint pos;
    };

    // The window takes size, and its picture the proportions of size until the page reports the
    // medium. Runs a local event loop while the view's browser is made (a re-entrancy point).
    VideoPlayWidget(QWidget *parent, bool canOperate, QSize size, QString url, bool autoPlay, int startMs, int gain);
    ~VideoPlayWidget() override;

    // A new medium for the page; the play button selected when it plays by itself.
    void setMediaInfo(QString url, QString mediaId, bool autoPlay);
    void setUrlAndId(QString url, QString mediaId);
    QString getUrl() const { return m_strUrl; }
    QString getMediaId() const { return m_strMediaId; }
    // Plays or pauses with the play button's state; announces nothing.
    void setPlaying(bool playing);
    bool isPlaying() const;
    void seek(double seconds);
    int getCurPlayMs() const;
    // False keeps the minimise, close and full-screen buttons hidden for good.
    void setControlVisible(bool visible);
    void setFullScreenSelected(bool selected);
    void setFullScreen(bool full);
    // Pauses, hides the window and announces videoMinClicked.
    void minimise();
    void moveToCenter();
    // Lays the window out again at its size.
    void relayout();
    // The size the window takes at the next load; hides QWidget's own.
    void setBaseSize(int width, int height);
    QSize getBaseSize() const { return m_baseSize; }
    NormalGeometry getNormalGeometry() const { return m_normalGeometry; }
    void setNormalGeometry(QSize size, QPoint pos);
    // Between main-window pixels and the class's ten-thousandths.
    QPointF convertPoint(QPointF point, bool toNormalised) const;

    void setControlsHidden(bool hidden) override;
    bool isFullScreen() override;
    QSize mediaSize() override;
    // The window's fixed size; the picture fitted in it, centred.
    void setVideoSize(const QSize &size) override;

signals:
    void videoMinClicked();
    void videoClosed();
    void videoPlayOrNot(bool bPlay, QString strVideoSrc);
    void videoProgressManualAdjusted(long nMSce);
    void videoFullScreen(bool bFull);
    void mediaLoadSuccess();
    void videoPlayFinished(QString strUrl);

public slots:
    void onMediaLoadSuccess();

protected:
    bool event(QEvent *event) override;
    // The control bar's own mouse events drag and resize the window.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void slot_minBtnClicked();
    void slot_closeBtnClicked();
    void onMediaPlayFinished();
    void onPlayError();
    void onHideTimeout();
    void layOut(const QSize &size);
    void showTopButtons(bool asked);

    VideoControlWidget *m_pControlWidget = nullptr;
    ClickableLabel *m_pMinBtn = nullptr;
    NormalGeometry m_normalGeometry;
    bool m_bTopButtonsAllowed = true;
    QTimer m_hideTimer;
    QString m_strUrl;
    QString m_strMediaId;
    QSize m_baseSize;
};
