// The players' painted seek bar: a line split at the play position into a played and a remaining
// part, with a thumb on the split that can be dragged.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class ClickableLabel;

// The position is a rate from 0 to 1. Where seeking is allowed, a press on the bar jumps to the
// pressed place (broadCurrentRate) and a drag of the thumb moves the rate silently between
// broadRateBtnPressed and, at the release, broadRateBtnReleased followed by broadCurrentRate; the
// owner does the seeking. Without seeking the bar only shows what setRate gives it. The bar is as
// high as the thumb image; its width is the owner's.
class CProgressBar : public QWidget
{
    Q_OBJECT

public:
    CProgressBar(const QColor &played, const QColor &remaining, const QString &thumbImage, QWidget *parent);
    ~CProgressBar() override;

    // Held to [0, 1]; ignored while the thumb is dragged, which the owner's play reports would
    // otherwise pull from under the pointer.
    void setRate(double dRate);
    double rate() const { return m_dRate; }
    // The line from edge to edge, not from half a thumb inside them.
    void setFullTrack(bool fullTrack);
    void setSeekable(bool seekable);

signals:
    void broadCurrentRate(double dRate);
    void broadRateBtnPressed();
    void broadRateBtnReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Moves of a drag that began on the thumb reach the bar too: the thumb passes them on.
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void onThumbPressed();
    void onThumbReleased();
    void placeThumb();

    ClickableLabel *m_pThumb;
    QPixmap m_thumbImage;
    QColor m_playedColor;
    QColor m_remainingColor;
    double m_dRate = 0.0;
    int m_nLineWidth = 4;
    int m_nThumbWidth;
    bool m_bDragging = false;
    bool m_bFullTrack = false;
    bool m_bSeekable = true;
};
