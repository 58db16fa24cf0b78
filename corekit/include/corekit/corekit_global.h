// Export macro of the common library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(COREKIT_LIBRARY)
#  define COREKIT_EXPORT Q_DECL_EXPORT
#else
#  define COREKIT_EXPORT Q_DECL_IMPORT
#endif
