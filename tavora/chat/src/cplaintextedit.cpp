#include "cplaintextedit.h"

#include "chatrules.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>

namespace {

constexpr int kStudentPauseMs = 3000;

} // namespace

CPlainTextEdit::CPlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_pBusyTimer(new QTimer(this))
{
    connect(m_pBusyTimer, &QTimer::timeout, this, &CPlainTextEdit::onBusyTimeout);
    connect(this, &QPlainTextEdit::textChanged, this, &CPlainTextEdit::onTextChanged);
}

void CPlainTextEdit::setMaxLength(int maxLength)
{
    m_maxLength = maxLength;
}

void CPlainTextEdit::setStudent(bool student)
{
    m_student = student;
}

void CPlainTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (!m_canSend) {
        emit sig_enterBusy();
        return;
    }
    emit sig_enterClicked();
    // The pause starts on the key, before the text is looked at: an empty Enter counts too.
    if (m_student) {
        m_canSend = false;
        m_pBusyTimer->start(kStudentPauseMs);
    }
}

void CPlainTextEdit::onBusyTimeout()
{
    m_pBusyTimer->stop();
    m_canSend = true;
}

void CPlainTextEdit::onTextChanged()
{
    const chatrules::LimitedText limited = chatrules::limitAtCursor(toPlainText(), textCursor().position(), m_maxLength);
    if (!limited.changed)
        return;
    // Raises textChanged once more, which then finds the text within the limit.
    setPlainText(limited.text);
    QTextCursor cursor = textCursor();
    cursor.setPosition(limited.cursor);
    setTextCursor(cursor);
}
