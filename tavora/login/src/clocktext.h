// The class bars' clock parts: two digits, or as many as a larger number needs.
#pragma once

#include <common/numbertext.h>

#include <QString>

namespace classclock {

// zeroPadNumber gives nothing for a number wider than the width; a clock shows it whole.
inline QString part(int value)
{
    const QString padded = corekit::zeroPadNumber(2, value);
    return padded.isEmpty() ? QString::number(value) : padded;
}

} // namespace classclock
