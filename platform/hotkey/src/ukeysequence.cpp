// A hotkey's key combination.
#include <hotkey/ukeysequence.h>

#include <QKeySequence>

// Splits Qt key codes into modifiers, merged into one mask, and plain keys, kept in a list in the
// order added. Parsing a text also ends in AddKey(), so both ways of building a combination follow
// the same rules.
UKeySequence::UKeySequence(QObject *parent)
    : QObject(parent)
{
}

UKeySequence::UKeySequence(const QString &text, QObject *parent)
    : QObject(parent)
{
    fromString(text);
}

bool UKeySequence::fromString(const QString &text)
{
    m_keys.clear();
    m_modifiers = Qt::NoModifier;
    const QKeySequence sequence = QKeySequence::fromString(text.trimmed(), QKeySequence::PortableText);
    // Empty text counts 0 and "Ctrl+K, Ctrl+C" counts 2; both return false with the members
    // already cleared.
    if (sequence.count() != 1)
        return false;
    const int combination = sequence[0];
    const int key = combination & ~int(Qt::KeyboardModifierMask);
    if (key == 0 || key == Qt::Key_unknown)
        return false;
    AddKey(combination);
    return true;
}

QString UKeySequence::toString() const
{
    int combination = int(m_modifiers);
    if (!m_keys.isEmpty())
        combination |= int(m_keys.first());
    return QKeySequence(combination).toString(QKeySequence::PortableText);
}

void UKeySequence::AddKey(int key)
{
    m_modifiers |= Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask));
    // Ctrl+A arrives as 0x04000041: 0x04000000 went into the mask above, and 0x41, Key_A, is left
    // to append. A code of modifier bits alone leaves 0 and adds no key.
    const int code = key & ~int(Qt::KeyboardModifierMask);
    switch (code) {
    case 0:
        break;
    case Qt::Key_Shift:
        m_modifiers |= Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        m_modifiers |= Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        m_modifiers |= Qt::AltModifier;
        break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        m_modifiers |= Qt::MetaModifier;
        break;
    default:
        m_keys.append(Qt::Key(code));
        break;
    }
}

QVector<Qt::Key> UKeySequence::GetSimpleKeys() const
{
    return m_keys;
}

Qt::KeyboardModifiers UKeySequence::GetModifiers() const
{
    return m_modifiers;
}
