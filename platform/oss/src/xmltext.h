// Reading the store's small XML answers and writing the completion: the text of an element,
// the elements of one name in order, and escaping.
#pragma once

#include <string>
#include <vector>

namespace osskit {

// The unescaped text of the first <tag>...</tag> inside xml; false when there is none.
bool xmlText(const std::string &xml, const std::string &tag, std::string *text);
// The inner text of every <tag>...</tag> in xml, in order (not unescaped: nested elements).
std::vector<std::string> xmlElements(const std::string &xml, const std::string &tag);
std::string xmlEscape(const std::string &text);

} // namespace osskit
