// The warning that the taskbar hides itself and would slide over the recorded screen.
#pragma once

#include <corekit/popupdialog.h>

class ClickableLabel;

// exec() gives 0 for "Auto-hide off", 1 for "Quit", -1 when closed otherwise.
class DealTaskBarHiddenWidget : public PopupDialog
{
    Q_OBJECT

public:
    explicit DealTaskBarHiddenWidget(QWidget *parent);

private:
    ClickableLabel *makeButton(const QString &text, const QPoint &pos);
    void answer(int result, const char *record);
};
