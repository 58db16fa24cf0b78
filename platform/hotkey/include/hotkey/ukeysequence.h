// A hotkey's key combination: modifiers and the Qt key codes added to it.
#pragma once

#include <hotkey/hotkey_global.h>

#include <QObject>
#include <QString>
#include <QVector>

class HOTKEY_EXPORT UKeySequence : public QObject
{
    Q_OBJECT

public:
    explicit UKeySequence(QObject *parent = nullptr);
    // The text in Qt's portable key notation, e.g. "Ctrl+Shift+F12", "Up", "Alt+A".
    explicit UKeySequence(const QString &text, QObject *parent = nullptr);

    // Replaces the combination by the text's; false (and empty) when it names no single combination.
    bool fromString(const QString &text);
    QString toString() const;

    // A Qt key code, possibly with modifier bits; the modifier keys (Shift, Control, Alt,
    // Meta) add their modifier instead of a key.
    void AddKey(int key);

    QVector<Qt::Key> GetSimpleKeys() const;
    Qt::KeyboardModifiers GetModifiers() const;

private:
    QVector<Qt::Key> m_keys;
    Qt::KeyboardModifiers m_modifiers;
};
