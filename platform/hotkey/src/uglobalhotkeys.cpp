// System-wide hotkeys over X11 key grabs.
#include <hotkey/uglobalhotkeys.h>

#include <hotkey/ukeysequence.h>

#include "x11keygrabber.h"

// Each registration becomes a grab in the one X11KeyGrabber owned here, whose callback re-emits
// the matched id as activated().
UGlobalHotkeys::UGlobalHotkeys(QWidget *parent)
    : QWidget(parent)
    , m_grabber(new X11KeyGrabber([this](unsigned int id) { emit activated(id); }))
{
}

UGlobalHotkeys::~UGlobalHotkeys()
{
    delete m_grabber;
}

bool UGlobalHotkeys::registerHotkey(const QString &keySeq, unsigned int id)
{
    const UKeySequence sequence(keySeq);
    return registerHotkey(sequence, id);
}

bool UGlobalHotkeys::registerHotkey(const UKeySequence &keySeq, unsigned int id)
{
    const QVector<Qt::Key> keys = keySeq.GetSimpleKeys();
    if (keys.size() != 1)
        return false;
    // The id's old grab goes first, because grab() refuses a held combination even under the same
    // id. If the new grab fails, the id ends up with none.
    m_grabber->release(id);
    return m_grabber->grab(id, keys.first(), keySeq.GetModifiers());
}

void UGlobalHotkeys::unregisterHotkey(unsigned int id)
{
    m_grabber->release(id);
}

void UGlobalHotkeys::unregisterAllHotkeys()
{
    m_grabber->releaseAll();
}
