// System-wide hotkeys for the process: registered under ids, reported by sigHotKeyActive.
#pragma once

#include <corekit/corekit_global.h>

#include <QObject>
#include <QString>

class UGlobalHotkeys;

// Lives on the GUI thread of a QApplication; created on the first call of instance().
class COREKIT_EXPORT GlobalHotKey : public QObject
{
    Q_OBJECT

public:
    static GlobalHotKey *instance();

    // The single key, no modifiers.
    void registerHotkey(Qt::Key key, int id);
    // A combination in Qt's portable key text, e.g. "Ctrl+Shift+F12".
    void registerHotkey(QString keyText, int id);
    void unregisterHotkey(int id);
    void unregisterAllHotkeys();

signals:
    void sigHotKeyActive(int id);

private:
    GlobalHotKey();

    UGlobalHotkeys *m_hotkeys = nullptr; // never freed, like the singleton

    static GlobalHotKey *m_pInstance;
};
