// The driver behind the library's functions: its contexts, what it reports about the tablet, and
// the filter that turns the window system's tablet events into packets.
#pragma once

#include <tablet/wintab.h>

#include <QObject>
#include <QPointer>
#include <QRect>

#include <deque>
#include <memory>
#include <vector>

class QTabletEvent;
class QWidget;

class TabletDriver : public QObject
{
public:
    static TabletDriver &instance();

    HCTX open(HWND window, const LOGCONTEXTW &context, bool enabled);
    bool close(HCTX context);
    bool enable(HCTX context, bool enabled);
    bool contextOf(HCTX context, LOGCONTEXTW *out) const;
    int queueSize(HCTX context) const;
    bool setQueueSize(HCTX context, int size);
    int takePackets(HCTX context, int maximum, TabletPacket *out);
    UINT info(UINT category, UINT index, void *out) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Context
    {
        HWND window = nullptr;
        LOGCONTEXTW record;
        bool enabled = true;
        int queueSize = 8;
        bool toolNear = false; // a proximity entry was sent to the window
        std::deque<TabletPacket> queue;
    };
    struct Tool
    {
        UINT type = 0x0802;
        UINT physicalId = 0;
    };

    Context *find(HCTX context) const;
    LOGCONTEXTW defaultContext() const;
    QRect desktop() const;
    bool takeMotion(QObject *watched, QTabletEvent *event);
    void takeProximity(QTabletEvent *event, bool entering);
    bool trackConverted(QWidget *receiver, QTabletEvent *event);
    int toolOf(const QTabletEvent *event);
    TabletPacket packetOf(const QTabletEvent *event, int cursor) const;
    void sendToContexts(UINT message, const TabletPacket *packet, LPARAM proximity);

    std::vector<std::unique_ptr<Context>> m_contexts;
    Tool m_tools[3];
    UINT m_serial = 0;
    // Acceptance of the events that the contexts' windows deliver while a packet is handled.
    int m_depth = 0;
    bool m_accepted = false;
    bool m_delivering = false;
    QPointer<QWidget> m_pPropagating;
};
