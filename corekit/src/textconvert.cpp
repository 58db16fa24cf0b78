// Conversions between character sets and between full-width and half-width forms.
#include <corekit/systemutils.h>

#include <QTextCodec>

namespace totalcommon {

namespace {

// Converts text from the locale's character set to wide strings, from wide strings to GBK, and
// between half-width and full-width characters. Both character set conversions stop at the first
// NUL and limit their result to kMaxUnits, counted in wchar_t one way and in bytes the other. The
// width conversions replace characters one for one, so the length stays the same.
constexpr int kMaxUnits = 2000;
constexpr ushort kFullWidthOffset = 0xFEE0;
constexpr ushort kIdeographicSpace = 0x3000;
constexpr ushort kIdeographicFullStop = 0x3002;

} // namespace

std::wstring MultiToWide(const std::string &text)
{
    // The bytes are a C string: a NUL ends them, as for the C library's conversion.
    const QByteArray bytes(text.c_str());
    // Invalid bytes decode to NUL, so the cut below ends the text at the first of them.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    QString decoded = QTextCodec::codecForLocale()->toUnicode(bytes.constData(), bytes.size(), &state);
    const int invalid = decoded.indexOf(QChar(QChar::Null));
    if (invalid >= 0)
        decoded.truncate(invalid);
    std::wstring wide = decoded.toStdWString();
    if (wide.size() > size_t(kMaxUnits))
        wide.resize(size_t(kMaxUnits));
    return wide;
}

std::string WideToMulti(const std::wstring &text)
{
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    if (!gbk)
        return std::string();
    const QString source = QString::fromStdWString(std::wstring(text.c_str()));
    std::string result;
    // Encoding whole characters, surrogate pairs included, keeps the limit from splitting one: at
    // 1999 bytes a two-byte character no longer fits and the loop ends.
    for (int i = 0; i < source.size();) {
        const int units = (source.at(i).isHighSurrogate() && i + 1 < source.size()) ? 2 : 1;
        const QString character = source.mid(i, units);
        if (!gbk->canEncode(character))
            break;
        const QByteArray encoded = gbk->fromUnicode(character);
        if (result.size() + size_t(encoded.size()) > size_t(kMaxUnits))
            break;
        result.append(encoded.constData(), size_t(encoded.size()));
        i += units;
    }
    return result;
}

QString FullToHalf(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const ushort u = c.unicode();
        // For example, U+FF21 less 0xFEE0 is 0x41, the letter A.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(ushort(u - kFullWidthOffset));
        else if (u == kIdeographicSpace)
            c = QLatin1Char(' ');
        else if (u == kIdeographicFullStop)
            c = QLatin1Char('.');
    }
    return result;
}

QString HalfToFull(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const ushort u = c.unicode();
        // Space and full stop have their own targets; the full stop also lies in the range below,
        // so it must be tested first.
        if (u == ' ')
            c = QChar(kIdeographicSpace);
        else if (u == '.')
            c = QChar(kIdeographicFullStop);
        else if (u >= 0x21 && u <= 0x7E)
            c = QChar(ushort(u + kFullWidthOffset));
    }
    return result;
}

} // namespace totalcommon
