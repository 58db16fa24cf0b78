// libFuzzer target: random lines through the page cache's line reader, and what it reads written back.
#include "pagecacheline.h"

#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Reading surfaces: the size the lines are stored with, a larger one, the smallest, odd ones.
struct Surface
{
    int width, height;
};
const Surface kSurfaces[] = {{748, 420}, {1496, 840}, {1, 1}, {-3, 7}, {32767, 65535}};

void readAt(const QByteArray &line, Surface surface)
{
    std::unique_ptr<board_struct> element = pagecache::penFromCacheLine(line, surface.width, surface.height);
    if (!element)
        return;

    // What was read, stamped with the surface it now belongs to, reads back there as the same
    // kind with the same number of points.
    element->width = surface.width;
    element->height = surface.height;
    const QString written = pagecache::penToCacheLine(element.get());
    const std::unique_ptr<board_struct> again = pagecache::penFromCacheLine(written, surface.width, surface.height);
    if (!again || again->type != element->type)
        abort();
    const auto *stroke = dynamic_cast<const device_struct *>(element.get());
    const auto *strokeAgain = dynamic_cast<const device_struct *>(again.get());
    if (bool(stroke) != bool(strokeAgain) || (stroke && stroke->points.size() != strokeAgain->points.size()))
        abort();
    if (bool(dynamic_cast<const text_struct *>(element.get())) != bool(dynamic_cast<const text_struct *>(again.get())))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    for (const Surface surface : kSurfaces)
        readAt(line, surface);
    return 0;
}
