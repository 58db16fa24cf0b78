// Export macro of the question-bank plug-in.
#pragma once

#include <QtCore/qglobal.h>

#if defined(QUIZDOCK_LIBRARY)
#  define QUIZDOCK_EXPORT Q_DECL_EXPORT
#else
#  define QUIZDOCK_EXPORT Q_DECL_IMPORT
#endif
