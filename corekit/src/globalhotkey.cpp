// The process's system-wide hotkeys over the hotkey library.
#include <corekit/globalhotkey.h>

#include <corekit/corekit.h>

#include <hotkey/uglobalhotkeys.h>
#include <hotkey/ukeysequence.h>

#include <mutex>
#include <new>

// Gives the process one object that registers system-wide hotkeys and passes each activation on as
// sigHotKeyActive. instance() creates it on the first call. If the library object could not be
// allocated, registering and unregistering do nothing.
GlobalHotKey *GlobalHotKey::m_pInstance = nullptr;

namespace {

void logFailure(const QString &what, int id)
{
    CoreKit::Instance()->logMsg(QStringLiteral("GlobalHotKey::registerHotkey ---%1 (id %2) could not be registered --")
                                    .arg(what)
                                    .arg(id),
                                QStringLiteral("GlobalHotKey"));
}

} // namespace

GlobalHotKey *GlobalHotKey::instance()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the pointer is set.
    std::call_once(once, [] { m_pInstance = new GlobalHotKey; });
    return m_pInstance;
}

GlobalHotKey::GlobalHotKey()
    : m_hotkeys(new (std::nothrow) UGlobalHotkeys(nullptr))
{
    // The library counts ids as unsigned; the casts undo each other, so -1 goes in as 4294967295
    // and turns back into -1.
    if (m_hotkeys)
        connect(m_hotkeys, &UGlobalHotkeys::activated, this, [this](unsigned int id) { emit sigHotKeyActive(int(id)); });
}

void GlobalHotKey::registerHotkey(Qt::Key key, int id)
{
    if (!m_hotkeys)
        return;
    UKeySequence sequence;
    sequence.AddKey(key);
    // A refused key is only logged; the caller gets no result to test.
    if (!m_hotkeys->registerHotkey(sequence, unsigned(id)))
        logFailure(sequence.toString(), id);
}

void GlobalHotKey::registerHotkey(QString keyText, int id)
{
    if (!m_hotkeys)
        return;
    if (!m_hotkeys->registerHotkey(keyText, unsigned(id)))
        logFailure(keyText, id);
}

void GlobalHotKey::unregisterHotkey(int id)
{
    if (m_hotkeys)
        m_hotkeys->unregisterHotkey(unsigned(id));
}

void GlobalHotKey::unregisterAllHotkeys()
{
    if (m_hotkeys)
        m_hotkeys->unregisterAllHotkeys();
}
