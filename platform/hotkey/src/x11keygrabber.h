// Key grabs on the X11 root window through Qt's display connection, and the event filter that sees them.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QVector>

#include <functional>

struct _XDisplay;
struct xcb_connection_t;

class X11KeyGrabber : public QAbstractNativeEventFilter
{
public:
    explicit X11KeyGrabber(std::function<void(unsigned int)> onActivated);
    ~X11KeyGrabber() override;

    // False without an X11 display, for a key without a key code, or for a combination
    // that is held already (under another id, or by another program).
    bool grab(unsigned int id, Qt::Key key, Qt::KeyboardModifiers modifiers);
    void release(unsigned int id);
    void releaseAll();

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

private:
    struct Combo
    {
        quint8 keycode = 0;
        quint16 modifiers = 0; // X11 modifier mask without Lock and NumLock
        bool operator==(const Combo &other) const
        {
            return keycode == other.keycode && modifiers == other.modifiers;
        }
    };

    bool grabCombo(const Combo &combo);
    void ungrabCombo(const Combo &combo);
    bool isHeld(const Combo &combo) const;
    // The modifier combinations that must not matter: Caps Lock and Num Lock on or off.
    QVector<quint16> lockVariants() const;

    std::function<void(unsigned int)> m_onActivated;
    _XDisplay *m_display = nullptr;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    quint16 m_numLockMask = 0;
    QHash<unsigned int, QVector<Combo>> m_bindings;
};
