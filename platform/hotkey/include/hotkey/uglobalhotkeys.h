// System-wide hotkeys: registered under ids, reported by a signal whichever window has the focus.
#pragma once

#include <hotkey/hotkey_global.h>

#include <QString>
#include <QWidget>

class UKeySequence;
class X11KeyGrabber;

// Needs a QApplication on an X11 display; without one every registration fails.
class HOTKEY_EXPORT UGlobalHotkeys : public QWidget
{
    Q_OBJECT

public:
    explicit UGlobalHotkeys(QWidget *parent = nullptr);
    ~UGlobalHotkeys() override;

    // One key and any modifiers. A new registration of an id replaces the old one. Fails when
    // the combination is held under another id or by another program, or names no key.
    bool registerHotkey(const QString &keySeq, unsigned int id = 1);
    bool registerHotkey(const UKeySequence &keySeq, unsigned int id = 1);
    void unregisterHotkey(unsigned int id = 1);
    void unregisterAllHotkeys();

signals:
    // On the GUI thread, once per press (auto-repeat included).
    void activated(unsigned int id);

private:
    X11KeyGrabber *m_grabber = nullptr; // owned
};
