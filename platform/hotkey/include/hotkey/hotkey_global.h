// Export macro of the hotkey library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(HOTKEY_LIBRARY)
#  define HOTKEY_EXPORT Q_DECL_EXPORT
#else
#  define HOTKEY_EXPORT Q_DECL_IMPORT
#endif
