/*
 * Turns the button bits of a tablet packet into the Qt button that changed and the set of Qt
 * buttons held. The table given to setButtonMap must be in place first, as buttonOf looks up every
 * bit there and map builds both results from it.
 */
#include "tabletbuttonmapper.h"

void TabletButtonMapper::setButtonMap(const QMap<quint8, quint8> &map)
{
    m_buttonMap = map;
}

Qt::MouseButton TabletButtonMapper::buttonOf(std::uint32_t bit) const
{
    // The bit's value is the key, not its position. A bit absent from the table counts as 0, so an
    // empty table yields no buttons.
    switch (m_buttonMap.value(quint8(bit), 0)) {
    case 0:
        return Qt::NoButton;
    case 2:
    case 7:
        return Qt::MiddleButton;
    case 4:
        return Qt::RightButton;
    default:
        return Qt::LeftButton;
    }
}

void TabletButtonMapper::map(std::uint32_t previousBits, std::uint32_t currentBits, Qt::KeyboardModifiers modifiers,
                             Qt::MouseButton *changed, Qt::MouseButtons *pressed) const
{
    *changed = buttonOf(previousBits ^ currentBits);
    *pressed = Qt::NoButton;
    for (std::uint32_t bit : {1u, 2u, 4u}) {
        if (!(currentBits & bit))
            continue;
        const Qt::MouseButton button = buttonOf(bit);
        if (button == Qt::NoButton && modifiers == Qt::NoModifier) {
            *changed = Qt::NoButton;
            *pressed = Qt::NoButton;
            return;
        }
        *pressed |= button;
    }
}
