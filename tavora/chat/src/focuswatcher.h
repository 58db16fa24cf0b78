// Reports when the watched object gains or loses the keyboard focus.
#pragma once

#include <QObject>

// The watched object is its parent; it looks at the object's events and never takes one.
class FocusWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FocusWatcher(QObject *watched);

signals:
    void focusChanged(bool hasFocus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
