// The open tablet context: its hidden window, the tools seen, and the conversion of the driver's
// packets into Qt tablet events for the widget under the pen.
#pragma once

#include "tabletbuttonmapper.h"
#include "tabletdevicerecord.h"

#include <tablet/wintab.h>

#include <QPointF>
#include <QVector>

class QWidget;

class QWindowsTabletSupport
{
public:
    ~QWindowsTabletSupport();

    // A new support with its context open, or null (no context could be opened).
    static QWindowsTabletSupport *create();
    // The current tablet support, or null.
    static QWindowsTabletSupport *current();
    static void setCurrent(QWindowsTabletSupport *support);

    bool onPackets();
    bool onProximity(WPARAM wParam, LPARAM lParam);
    void switchCursor(std::uint32_t cursor);

    HWND window() const { return m_window; }
    HCTX context() const { return m_context; }
    bool tiltSupported() const { return m_tiltSupport; }
    bool eraserWorkaround() const { return m_eraserWorkaround; }
    int currentDevice() const { return m_currentDevice; }
    const QVector<TabletDeviceRecord> &devices() const { return m_devices; }

private:
    QWindowsTabletSupport(HWND window, HCTX context);
    TabletDeviceRecord makeTabletDeviceRecord(qint64 uniqueId, std::uint32_t cursorType) const;
    int findTabletDevice(qint64 uniqueId) const;
    void sendProximityEvent(QEvent::Type type);

    HWND m_window = nullptr;
    HCTX m_context = nullptr;
    bool m_tiltSupport = false;
    QVector<TabletDeviceRecord> m_devices;
    int m_currentDevice = -1;
    QPointF m_oldGlobalPosF;
    std::uint32_t m_currentCursor = 0;
    bool m_eraserWorkaround = false;
};

// The hidden window's procedure: packet and proximity notices to the current tablet support.
LRESULT tabletWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
