// The message entry's editor: Enter sends, the text keeps its length limit, a student waits between sends.
#pragma once

#include <QPlainTextEdit>

class QTimer;

// Return and Enter are never typed, whatever the modifiers: they ask to send (sig_enterClicked)
// or, during a student's 3000 ms after a send, say that it is too early (sig_enterBusy). The
// limit cuts what overflows at the cursor (chatrules::limitAtCursor).
class CPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CPlainTextEdit(QWidget *parent);

    void setMaxLength(int maxLength);
    // The local user is a student: after each send the next waits 3000 ms.
    void setStudent(bool student);

signals:
    void sig_enterClicked();
    void sig_enterBusy();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onBusyTimeout();
    void onTextChanged();

    bool m_canSend = true;
    int m_maxLength = 150;
    bool m_student = false;
    QTimer *m_pBusyTimer;
};
