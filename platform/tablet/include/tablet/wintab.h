// The records, numbers and function types of the pen-tablet driver interface, by their published
// names. The driver is the library "wintab32" beside the programs (see ProgramLibrary).
#pragma once

#include <tablet/messagewindow.h>

#include <cstdint>

using HCTX = void *;
using WTPKT = std::uint32_t;
using FIX32 = std::int32_t;

constexpr UINT WT_PACKET = 0x7FF0;
constexpr UINT WT_PROXIMITY = 0x7FF5;

// Information categories and indices of WTInfoW.
constexpr UINT WTI_DEFCONTEXT = 3;
constexpr UINT WTI_DEFSYSCTX = 4;
constexpr UINT WTI_DEVICES = 100;
constexpr UINT WTI_CURSORS = 200;
constexpr UINT DVC_NAME = 1;
constexpr UINT DVC_NPRESSURE = 15;
constexpr UINT DVC_TPRESSURE = 16;
constexpr UINT DVC_ORIENTATION = 17;
constexpr UINT CSR_SYSBTNMAP = 8;
constexpr UINT CSR_PHYSID = 15;
constexpr UINT CSR_TYPE = 20;

constexpr UINT CXO_MESSAGES = 0x4;
constexpr UINT CXO_CSRMESSAGES = 0x8;

// Packet fields: time, cursor, buttons, x, y, z, normal and tangent pressure, orientation.
constexpr WTPKT TABLET_PACKET_DATA = 0x1FE4;
constexpr int TABLET_QUEUE_SIZE = 128;

struct AXIS
{
    std::int32_t axMin = 0;
    std::int32_t axMax = 0;
    UINT axUnits = 0;
    FIX32 axResolution = 0;
};

struct LOGCONTEXTW
{
    WCHAR lcName[40] = {};
    UINT lcOptions = 0;
    UINT lcStatus = 0;
    UINT lcLocks = 0;
    UINT lcMsgBase = 0;
    UINT lcDevice = 0;
    UINT lcPktRate = 0;
    WTPKT lcPktData = 0;
    WTPKT lcPktMode = 0;
    WTPKT lcMoveMask = 0;
    DWORD lcBtnDnMask = 0;
    DWORD lcBtnUpMask = 0;
    LONG lcInOrgX = 0;
    LONG lcInOrgY = 0;
    LONG lcInOrgZ = 0;
    LONG lcInExtX = 0;
    LONG lcInExtY = 0;
    LONG lcInExtZ = 0;
    LONG lcOutOrgX = 0;
    LONG lcOutOrgY = 0;
    LONG lcOutOrgZ = 0;
    LONG lcOutExtX = 0;
    LONG lcOutExtY = 0;
    LONG lcOutExtZ = 0;
    FIX32 lcSensX = 0;
    FIX32 lcSensY = 0;
    FIX32 lcSensZ = 0;
    BOOL lcSysMode = 0;
    int lcSysOrgX = 0;
    int lcSysOrgY = 0;
    int lcSysExtX = 0;
    int lcSysExtY = 0;
    FIX32 lcSysSensX = 0;
    FIX32 lcSysSensY = 0;
};

// One packet of the context's layout TABLET_PACKET_DATA: 44 bytes, oldest first in a batch.
struct TabletPacket
{
    std::uint32_t time = 0;
    std::uint32_t cursor = 0;
    std::uint32_t buttons = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::uint32_t normalPressure = 0;
    std::uint32_t tangentPressure = 0;
    std::int32_t azimuth = 0;
    std::int32_t altitude = 0;
    std::int32_t twist = 0;
};
static_assert(sizeof(TabletPacket) == 44, "the context's packet layout");

extern "C" {
using PtrWTInfoW = UINT (*)(UINT category, UINT index, void *output);
using PtrWTOpenW = HCTX (*)(HWND window, LOGCONTEXTW *context, BOOL enable);
using PtrWTClose = BOOL (*)(HCTX context);
using PtrWTEnable = BOOL (*)(HCTX context, BOOL enable);
using PtrWTOverlap = BOOL (*)(HCTX context, BOOL toTop);
using PtrWTPacketsGet = int (*)(HCTX context, int maximum, void *buffer);
using PtrWTGetW = BOOL (*)(HCTX context, LOGCONTEXTW *output);
using PtrWTQueueSizeGet = int (*)(HCTX context);
using PtrWTQueueSizeSet = BOOL (*)(HCTX context, int size);
}
