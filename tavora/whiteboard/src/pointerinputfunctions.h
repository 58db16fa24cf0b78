// The system's pointer functions, resolved by name from "user32" in the programs' folder.
#pragma once

#include <tablet/pointerinput.h>

struct PointerInputFunctions
{
    bool loaded = false;
    PtrGetPointerType getPointerType = nullptr;
    PtrGetPointerPenInfo getPointerPenInfo = nullptr;
    PtrGetPointerPenInfoHistory getPointerPenInfoHistory = nullptr;
    PtrGetPointerDevice getPointerDevice = nullptr;
    PtrGetPointerDeviceRects getPointerDeviceRects = nullptr;

    static PointerInputFunctions &table();
    bool load();
    // Forgets the functions, so that the next load looks again.
    static void unload();
};
