// The common part of the colour pop-ups of the tool bar: the background with its arrow, the grid
// of eight colour swatches with the current colour marked, and the choice-made flag.
#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

class QPixmap;

// A pop-up only reports: its creator sizes (146 x 127), places, shows and hides it, connects
// its signals and reads and clears its flag. It is sized 146 x 127 until then. Its choices
// persist while it is hidden.
class CBaseColorSelectWidget : public QWidget
{
    Q_OBJECT

public:
    // arrowAtLeft: the look whose arrow points left (its swatches start at x 10, else 15).
    CBaseColorSelectWidget(QWidget *parent, bool arrowAtLeft);
    ~CBaseColorSelectWidget() override;

    // Stores the current colour and repaints; emits nothing. Derived pop-ups also colour their
    // buttons.
    virtual void setColor(const QColor &color);
    QColor color() const;

    // Set by every choice the user makes in the pop-up; cleared only by clearFlag.
    bool flag() const;
    void clearFlag();

signals:
    void sig_sendColor(QColor color);
    void sig_focusIn();
    void sig_focusOut();

protected:
    // A left-button release on a swatch chooses its colour; the pop-up stays open.
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // Called after a swatch was chosen and announced.
    virtual void onColorPicked(const QColor &color);
    void setFlag();

private:
    bool m_bFlag = false;
    int m_nSwatchLeft;
    int m_nSwatchTop;
    int m_nSwatchWidth;
    int m_nSwatchHeight;
    int m_nCellSize;
    QColor m_color; // invalid until set
    std::unique_ptr<QPixmap> m_pSwatchPicture;
};
