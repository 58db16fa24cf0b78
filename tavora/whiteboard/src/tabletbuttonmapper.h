// Tablet button bits to Qt buttons through the driver's button map of the current tool.
#pragma once

#include <QMap>
#include <Qt>

#include <cstdint>

class TabletButtonMapper
{
public:
    void setButtonMap(const QMap<quint8, quint8> &map);
    Qt::MouseButton buttonOf(std::uint32_t bit) const;
    // A set button that the driver keeps for itself (logical 0) silences the packet's buttons,
    // unless a keyboard modifier is held.
    void map(std::uint32_t previousBits, std::uint32_t currentBits, Qt::KeyboardModifiers modifiers,
             Qt::MouseButton *changed, Qt::MouseButtons *pressed) const;

private:
    QMap<quint8, quint8> m_buttonMap;
};
