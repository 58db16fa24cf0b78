// Export macro of the embedded browser library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(WEBHOST_LIBRARY)
#  define WEBHOST_EXPORT Q_DECL_EXPORT
#else
#  define WEBHOST_EXPORT Q_DECL_IMPORT
#endif
