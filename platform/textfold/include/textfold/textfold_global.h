// Export macro of the key-text library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(TEXTFOLD_LIBRARY)
#  define TEXTFOLD_EXPORT Q_DECL_EXPORT
#else
#  define TEXTFOLD_EXPORT Q_DECL_IMPORT
#endif
