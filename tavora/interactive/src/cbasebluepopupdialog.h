// The blue frame of the answer card and the vote statistics: a draggable window with a close button.
#pragma once

#include <common/cmovelimitwidget.h>

class ClickableLabel;

// A frameless dialog window (565 x 351 unless a subclass resizes it) on a translucent ground,
// dragged within CMoveLimitWidget's limit. The close button hides the window and says so; the
// owner decides whether it goes.
class CBaseBluePopupDialog : public CMoveLimitWidget
{
    Q_OBJECT

public:
    explicit CBaseBluePopupDialog(QWidget *parent);

    void setCloseVisible(bool visible);

signals:
    void sig_sendClose();

protected:
    // The blue ground at (0, 0); subclasses paint over it or instead of it.
    void paintEvent(QPaintEvent *event) override;

private:
    void slot_closeBtnClicked();

    ClickableLabel *m_pCloseBtn;
};
