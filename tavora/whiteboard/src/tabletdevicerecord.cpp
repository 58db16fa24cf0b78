/*
 * Converts what a tablet reports into Qt's terms. A record holds one tool's axis and pressure
 * limits, which scale raw positions to an area's pixels and raw pressures to fractions, so the
 * limits must be filled in before the conversions are called. Two free functions, which need no
 * record, classify the tool and its pointer.
 */
#include "tabletdevicerecord.h"

#include <cstdlib>

namespace {

int signOf(int value)
{
    return value < 0 ? -1 : 1;
}

qreal mapAxis(int value, int minimum, int maximum, int start, int extent)
{
    // The limits must differ, as this is the divisor. For 0 to 10000 on an extent of 1000 from 0,
    // value 2500 gives 250.
    const int range = std::abs(maximum - minimum);
    if (signOf(extent) == signOf(maximum))
        return double((value - minimum) * std::abs(extent)) / range + start;
    return double((std::abs(maximum) - (value - minimum)) * std::abs(extent)) / range + start;
}

} // namespace

QPointF TabletDeviceRecord::mapToArea(int x, int y, const QRect &area) const
{
    return QPointF(mapAxis(x, minX, maxX, area.left(), area.width()), mapAxis(y, minY, maxY, area.top(), area.height()));
}

qreal TabletDeviceRecord::normalPressure(std::uint32_t raw) const
{
    return qreal(raw) / qreal(maxPressure - minPressure);
}

qreal TabletDeviceRecord::tangentialPressure(std::uint32_t raw) const
{
    return qreal(raw) / qreal(maxTanPressure - minTanPressure);
}

int tabletDeviceKind(std::uint32_t type)
{
    // Airbrush type 0x902 also matches the first mask, so it is excluded here to reach its own
    // case below.
    if ((type & 0x6) == 0x2 && (type & 0xF06) != 0x902)
        return QTabletEvent::Stylus;
    // Masked with 0xF06 this type would be 0 and end as NoDevice, hence the test on the full
    // value.
    if (type == 0x4020)
        return QTabletEvent::Stylus;
    switch (type & 0xF06) {
    case 0x004:
        return QTabletEvent::FourDMouse;
    case 0x006:
        return QTabletEvent::Puck;
    case 0x802:
        return QTabletEvent::Stylus;
    case 0x804:
        return QTabletEvent::RotationStylus;
    case 0x902:
        return QTabletEvent::Airbrush;
    default:
        return QTabletEvent::NoDevice;
    }
}

int tabletPointerKind(std::uint32_t cursor)
{
    // Cursor indices repeat in threes: 4 gives 4 mod 3 = 1, a pen.
    switch (cursor % 3) {
    case 0:
        return QTabletEvent::Cursor;
    case 1:
        return QTabletEvent::Pen;
    default:
        return QTabletEvent::Eraser;
    }
}
