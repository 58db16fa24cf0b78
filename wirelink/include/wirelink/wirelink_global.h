// Export macro of the protocol library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(WIRELINK_LIBRARY)
#  define WIRELINK_EXPORT Q_DECL_EXPORT
#else
#  define WIRELINK_EXPORT Q_DECL_IMPORT
#endif
