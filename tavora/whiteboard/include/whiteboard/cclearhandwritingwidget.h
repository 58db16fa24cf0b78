// The clear-all pop-up of the tool bar: one button that asks for the page's drawing to be cleared.
#pragma once

#include <QWidget>

class ClickableLabel;

// It never hides itself: hiding it after a click is its creator's business.
class CClearHandWritingWidget : public QWidget
{
    Q_OBJECT

public:
    // arrowAtLeft: the look whose arrow points left. Fixed at 86 x 34.
    CClearHandWritingWidget(QWidget *parent, bool arrowAtLeft);

signals:
    void sig_clickQueryClearHandWriting();
    void sig_focusIn();
    void sig_focusOut();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ClickableLabel *m_pClearBtn = nullptr;
};
