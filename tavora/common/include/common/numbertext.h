// Numbers as fixed-width texts for clocks and page keys.
#pragma once

#include <QString>

namespace corekit {

// The decimal text of the value, preceded by "0"s up to the width; empty when it is wider
// ("05" for 5 in width 2, "" for 123).
QString zeroPadNumber(int width, int value);

} // namespace corekit
