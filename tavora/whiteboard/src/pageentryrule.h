// The rule of the page bars' page entries: what a typed page number becomes.
#pragma once

#include <QString>

namespace pageentry {

// Empty stays empty; a value of 0 (also a number too long to read) becomes "1"; a value above
// the page count becomes the count; anything else stays as typed.
QString corrected(const QString &typed, int pageCount);

} // namespace pageentry
