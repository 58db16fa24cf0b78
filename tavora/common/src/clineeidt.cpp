/*
 * A line edit that reports both Enter keys through enterPressed() and keeps them from QLineEdit,
 * whose returnPressed() therefore stays silent.
 */
#include <common/clineeidt.h>

#include <QKeyEvent>

CLineEidt::CLineEidt(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
}

CLineEidt::CLineEidt(QWidget *parent)
    : QLineEdit(parent)
{
}

void CLineEidt::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
