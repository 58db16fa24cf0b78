/*
 * Resolves the tablet driver's functions by name and keeps them in one process-wide table. A load
 * fills a local table and copies it to the shared one when each required function was found, so a
 * failed load leaves the shared table empty. A set wTInfo marks the table as loaded; unload clears
 * it, and the next load resolves again.
 */
#include "wintabfunctions.h"

#include <tablet/programlibrary.h>

#include <QDebug>

WintabFunctions &WintabFunctions::table()
{
    // A function-local static, built at the first call with all pointers null.
    static WintabFunctions functions;
    return functions;
}

bool WintabFunctions::load()
{
    return load(ProgramLibrary::programFolder());
}

// Once the table is filled the folder is not looked at; a different folder takes effect after
// unload.
bool WintabFunctions::load(const QString &folder)
{
    WintabFunctions &t = table();
    if (t.wTInfo)
        return true;
    ProgramLibrary library(QStringLiteral("wintab32"), folder);
    if (!library.load()) {
        qWarning().noquote() << QStringLiteral("Could not load wintab32 dll: %1").arg(library.errorString());
        return false;
    }
    WintabFunctions loaded;
    loaded.wTOpen = reinterpret_cast<PtrWTOpenW>(library.resolve("WTOpenW"));
    loaded.wTClose = reinterpret_cast<PtrWTClose>(library.resolve("WTClose"));
    loaded.wTInfo = reinterpret_cast<PtrWTInfoW>(library.resolve("WTInfoW"));
    loaded.wTEnable = reinterpret_cast<PtrWTEnable>(library.resolve("WTEnable"));
    loaded.wTOverlap = reinterpret_cast<PtrWTOverlap>(library.resolve("WTOverlap"));
    loaded.wTPacketsGet = reinterpret_cast<PtrWTPacketsGet>(library.resolve("WTPacketsGet"));
    loaded.wTGet = reinterpret_cast<PtrWTGetW>(library.resolve("WTGetW"));
    loaded.wTQueueSizeGet = reinterpret_cast<PtrWTQueueSizeGet>(library.resolve("WTQueueSizeGet"));
    loaded.wTQueueSizeSet = reinterpret_cast<PtrWTQueueSizeSet>(library.resolve("WTQueueSizeSet"));

    // wTGet is left out, so a driver without it still loads and callers must test that pointer
    // before use.
    const QPair<const char *, const void *> required[] = {
        {"\t wTOpen", reinterpret_cast<const void *>(loaded.wTOpen)},
        {"\t wtClose", reinterpret_cast<const void *>(loaded.wTClose)},
        {"\t wtInfo", reinterpret_cast<const void *>(loaded.wTInfo)},
        {"\t wTEnable", reinterpret_cast<const void *>(loaded.wTEnable)},
        {"\t wTOverlap", reinterpret_cast<const void *>(loaded.wTOverlap)},
        {"\t wTPacketsGet", reinterpret_cast<const void *>(loaded.wTPacketsGet)},
        {"\t wTQueueSizeGet", reinterpret_cast<const void *>(loaded.wTQueueSizeGet)},
        {"\t wTQueueSizeSet", reinterpret_cast<const void *>(loaded.wTQueueSizeSet)},
    };
    bool complete = true;
    for (const auto &entry : required)
        complete = complete && entry.second;
    if (!complete) {
        // Lists each required symbol with its address, not just the missing ones; those show as
        // 0x0.
        QString text = QStringLiteral("Could not resolve the following symbols:\n");
        for (const auto &entry : required)
            text += QStringLiteral("%1 0x%2\n")
                        .arg(QLatin1String(entry.first))
                        .arg(quintptr(entry.second), 0, 16);
        qWarning().noquote() << text;
        return false;
    }
    t = loaded;
    return true;
}

// Overwrites the table in place, so references from table() stay valid but their pointers become
// null.
void WintabFunctions::unload()
{
    table() = WintabFunctions();
}
