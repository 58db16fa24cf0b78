// Export macro of the notification framework library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(PULSEKIT_LIBRARY)
#  define PULSEKIT_EXPORT Q_DECL_EXPORT
#else
#  define PULSEKIT_EXPORT Q_DECL_IMPORT
#endif
