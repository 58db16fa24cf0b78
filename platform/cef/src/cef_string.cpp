// UTF-16 and wide-string conversions of the engine's string.
#include <cef/cef_string.h>

#include <QString>

// Converts between the stored UTF-8 text and UTF-16 or wide strings, with QString as the step
// between.
CefString::CefString(const std::u16string &utf16)
    : m_utf8(QString::fromUtf16(utf16.data(), int(utf16.size())).toStdString())
{
}

// A null pointer gives an empty string.
CefString::CefString(const char16_t *utf16)
    : m_utf8(utf16 ? QString::fromUtf16(utf16).toStdString() : std::string())
{
}

CefString::CefString(const std::wstring &wide) : m_utf8(QString::fromStdWString(wide).toStdString()) {}

std::u16string CefString::ToString16() const
{
    const QString s = QString::fromStdString(m_utf8);
    // The size counts UTF-16 units, so a character outside the basic plane counts as 2.
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
}

std::wstring CefString::ToWString() const
{
    return QString::fromStdString(m_utf8).toStdWString();
}
