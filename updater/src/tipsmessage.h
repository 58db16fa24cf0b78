// The updater's message box: every failure is told in it before the program goes on.
#pragma once

#include <QMessageBox>

#include <memory>

// A warning box without parent, titled "Tips", with the text and only the OK button, 300 x 200,
// above other windows, application-modal.
class TipsMessage : public QMessageBox
{
    Q_OBJECT

public:
    explicit TipsMessage(const QString &text);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// Shows the box and returns once the user has closed it. The text also goes to the debug stream.
void showTipsMessage(const QString &text);
