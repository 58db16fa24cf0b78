/*
 * Resolves the pointer functions of user32 by name into one shared table. A load succeeds only
 * when all the names are found; it then sets loaded, and later calls return at once. Unloading
 * puts a fresh table in place.
 */
#include "pointerinputfunctions.h"

#include <tablet/programlibrary.h>

#include <QDebug>

PointerInputFunctions &PointerInputFunctions::table()
{
    static PointerInputFunctions functions;
    return functions;
}

bool PointerInputFunctions::load()
{
    if (loaded)
        return true;
    ProgramLibrary user32(QStringLiteral("user32"));
    if (!user32.load()) {
        qWarning() << "Failed to load user32.dll! This really should not happen.";
        return false;
    }
    const auto resolve = [&user32](const char *name, auto &function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(user32.resolve(name));
        if (!function)
            qDebug().noquote() << QStringLiteral("Failed to load function %1 from user32.dll").arg(QLatin1String(name));
        return function != nullptr;
    };
    // The chain stops at the first missing name and leaves the earlier pointers set, so callers
    // must go by loaded and not by a single pointer.
    if (!resolve("GetPointerPenInfo", getPointerPenInfo) || !resolve("GetPointerPenInfoHistory", getPointerPenInfoHistory)
        || !resolve("GetPointerType", getPointerType) || !resolve("GetPointerDevice", getPointerDevice)
        || !resolve("GetPointerDeviceRects", getPointerDeviceRects))
        return false;
    qDebug() << "Loaded Windows 8 Pointer Input API functions";
    loaded = true;
    return true;
}

void PointerInputFunctions::unload()
{
    table() = PointerInputFunctions();
}
