// GoogleTest prints Qt texts in failure messages as the texts they hold.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}
