// Export macro of the user-context library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(MIRROW_LIBRARY)
#  define MIRROW_EXPORT Q_DECL_EXPORT
#else
#  define MIRROW_EXPORT Q_DECL_IMPORT
#endif
