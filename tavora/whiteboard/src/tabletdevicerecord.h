// One physical tool the tablet reported: its axes, identity, kinds, area and button map.
#pragma once

#include <QMap>
#include <QRect>
#include <QTabletEvent>

#include <cstdint>

struct TabletDeviceRecord
{
    int minPressure = 0;
    int maxPressure = 0;
    int minTanPressure = 0;
    int maxTanPressure = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int minZ = 0;
    int maxZ = 0;
    qint64 uniqueId = 0;
    int currentDevice = QTabletEvent::NoDevice;
    int currentPointerType = QTabletEvent::UnknownPointer;
    QRect desktopArea;
    QMap<quint8, quint8> buttonsMap;

    // Tablet coordinates to the pixels of area; a tablet whose axis runs against the area's
    // direction is mirrored.
    QPointF mapToArea(int x, int y, const QRect &area) const;
    qreal normalPressure(std::uint32_t raw) const;
    qreal tangentialPressure(std::uint32_t raw) const;
};

// The device kind of a cursor type (a QTabletEvent::TabletDevice value).
int tabletDeviceKind(std::uint32_t cursorType);
// The pointer kind of a cursor index (a QTabletEvent::PointerType value).
int tabletPointerKind(std::uint32_t cursor);
