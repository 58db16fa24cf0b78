// The video window's control bar: play and pause, the play time, a seek bar along its top edge
// and the full-screen button.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

class ClickableLabel;
class CProgressBar;
class KxWebEngineView;
class QLabel;

// Drives the window's web view itself: its buttons and its seek bar play, pause and seek the page,
// and the bar follows the page's play time. A bar that cannot be operated has neither button and
// a seek bar that does not react. The bar takes its own mouse events (the window watches them to
// be dragged and resized by the bar), so that they do not reach the window twice.
class VideoControlWidget : public QWidget
{
    Q_OBJECT

public:
    VideoControlWidget(KxWebEngineView *view, bool canOperate, QWidget *parent, QSize size);
    ~VideoControlWidget() override;

    void setPlaySelected(bool selected);
    bool isPlaySelected() const;
    void setPlayDisabled(bool disabled);
    bool isPlayDisabled() const;
    void setFullScreenSelected(bool selected);
    bool isFullScreenSelected() const;
    // Never shows the button on a bar that cannot be operated.
    void setFullScreenBtnVisible(bool visible);
    // "hh:mm:ss/hh:mm:ss" and the seek bar at cur / total.
    void showPlayTime(int cur, int total);
    void seek(double seconds);
    int getCurPlayMs() const { return m_nCurPlayMs; }
    void setCurPlayMs(int ms) { m_nCurPlayMs = ms; }
    // Whether the point (the bar's coordinates) lies on one of its buttons.
    bool isOverButton(const QPoint &point) const;

signals:
    void fullScreenClicked(bool bFullScreen);
    void videoPlayOrNot(bool bPlay);
    void videoProgressManualAdjusted(long nMSce);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void slot_playBtnClicked();
    void slot_fullScreenBtnClicked();
    void onCurrentRate(double rate);
    void onRateBtnPressed();
    void onRateBtnReleased();
    void layOut();

    ClickableLabel *m_pPlayBtn;       // selected while playing
    ClickableLabel *m_pFullScreenBtn; // selected in full-screen mode
    KxWebEngineView *m_pWebView;      // the window's
    QPixmap m_background;             // scaled to the bar
    CProgressBar *m_pProgressBar;
    QLabel *m_pTimeLabel;
    bool m_bCanOperate;
    int m_nCurPlayMs = 0;
};
