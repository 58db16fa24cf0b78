// The engine's string: UTF-8 inside, with UTF-16 and wide-string conversions at the edges.
#pragma once

#include <string>

#include <cef/cef_export.h>

// Holds text as UTF-8 and converts it when another encoding goes in or comes out. Comparisons work
// on the stored bytes, so they are case-sensitive and know no locale.
class CEF_EXPORT CefString
{
public:
    CefString() = default;
    // A null pointer becomes the empty string, because building a std::string from null is
    // undefined.
    CefString(const char *utf8) : m_utf8(utf8 ? utf8 : "") {}
    CefString(const std::string &utf8) : m_utf8(utf8) {}
    CefString(const std::u16string &utf16);
    CefString(const char16_t *utf16);
    CefString(const std::wstring &wide);

    std::string ToString() const { return m_utf8; }
    std::u16string ToString16() const;
    std::wstring ToWString() const;
    void FromString(const std::string &utf8) { m_utf8 = utf8; }

    bool empty() const { return m_utf8.empty(); }
    // Counts UTF-16 units, not stored bytes, and converts the whole text on each call: "é" takes
    // two bytes but has length 1.
    size_t length() const { return ToString16().size(); }
    void clear() { m_utf8.clear(); }

    bool operator==(const CefString &o) const { return m_utf8 == o.m_utf8; }
    bool operator!=(const CefString &o) const { return m_utf8 != o.m_utf8; }
    bool operator<(const CefString &o) const { return m_utf8 < o.m_utf8; }

private:
    std::string m_utf8;
};
