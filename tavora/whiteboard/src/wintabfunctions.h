// The driver library's functions, resolved by name from "wintab32" in the programs' folder.
#pragma once

#include <tablet/wintab.h>

#include <QString>

struct WintabFunctions
{
    PtrWTOpenW wTOpen = nullptr;
    PtrWTClose wTClose = nullptr;
    PtrWTInfoW wTInfo = nullptr;
    PtrWTEnable wTEnable = nullptr;
    PtrWTOverlap wTOverlap = nullptr;
    PtrWTPacketsGet wTPacketsGet = nullptr;
    PtrWTGetW wTGet = nullptr; // optional
    PtrWTQueueSizeGet wTQueueSizeGet = nullptr;
    PtrWTQueueSizeSet wTQueueSizeSet = nullptr;

    // The process-wide table.
    static WintabFunctions &table();
    // True when the functions are available; at once when they were loaded before.
    static bool load();
    static bool load(const QString &folder);
    // Forgets the functions, so that the next load looks again.
    static void unload();
};
