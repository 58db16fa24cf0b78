// The page cache's line format: writing an element as a line and reading it back at another size.
#include "pagecacheline.h"

#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace pagecache {

namespace {

const char kFieldSeparator = '#';
const char kPartSeparator = ':';
const char kClearLine[] = "CLEAR";

// A stroke line has its 13 fixed fields and then its points; a text line exactly 15.
constexpr int kStrokeFixedFields = 13;
constexpr int kStrokeMinimumFields = 12; // a line without inner_index is read too
constexpr int kTextFields = 15;

// --- writing -------------------------------------------------------------------------------

void appendHex(QByteArray &out, const char *data, int size)
{
    static const char digits[] = "0123456789abcdef";
    const int at = out.size();
    out.resize(at + 2 * size);
    char *to = out.data() + at;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        *to++ = digits[byte >> 4];
        *to++ = digits[byte & 0x0f];
    }
}

void appendHex(QByteArray &out, const QByteArray &text)
{
    appendHex(out, text.constData(), text.size());
}

QByteArray utf8UpToNul(const QString &text)
{
    const int nul = text.indexOf(QChar(0));
    return (nul < 0 ? text : text.left(nul)).toUtf8();
}

// Writes printf's "%g" of the value (6 significant digits, shortest form) in every locale;
// gives the end of what was written.
char *writeShort(char *at, char *end, double value)
{
    return std::to_chars(at, end, value, std::chars_format::general, 6).ptr;
}

// The line width as a whole number, truncated toward zero; 0 for what is no finite number.
qint64 wholeWidth(double lineWidth)
{
    if (!std::isfinite(lineWidth))
        return 0;
    const double truncated = std::trunc(lineWidth);
    constexpr double limit = double(std::numeric_limits<int>::max());
    return qint64(qBound(-limit, truncated, limit));
}

class LineWriter
{
public:
    void number(qint64 n) { field(QByteArray::number(n)); }
    void flag(bool b) { field(b ? QByteArrayLiteral("1") : QByteArrayLiteral("0")); }
    void text(const QString &t) { field(utf8UpToNul(t)); }
    // The fields every line begins with: the kind, the courseware and the colour.
    void head(const board_struct &element)
    {
        number(element.type);
        text(element.ppt_id);
        colour(element.color);
    }
    void colour(const QColor &c)
    {
        number(c.red());
        number(c.green());
        number(c.blue());
        number(c.alpha());
    }
    void field(const QByteArray &text) { field(text.constData(), text.size()); }
    void field(const char *text, int size)
    {
        if (m_fields++ > 0)
            m_line.append(kFieldSeparator);
        appendHex(m_line, text, size);
    }
    void reserve(int size) { m_line.reserve(size); }
    QString line() const { return QString::fromLatin1(m_line); }

private:
    QByteArray m_line;
    int m_fields = 0;
};

// The element as the record its kind names; a record that is not has its common fields only.
template <typename Record>
const Record &asKind(const board_struct &element)
{
    static const Record empty;
    const auto *found = dynamic_cast<const Record *>(&element);
    return found ? *found : empty;
}

QString textLine(const board_struct &element)
{
    const text_struct &text = asKind<text_struct>(element);
    LineWriter out;
    out.head(element);
    out.number(text.font.pointSize());
    out.text(text.content);
    out.number(element.width);
    out.number(element.height);
    out.number(element.pencil_id);
    out.number(element.inner_index);
    out.flag(element.is_revoked);
    out.field(QByteArray::number(text.rect.left()) + kPartSeparator + QByteArray::number(text.rect.top()));
    out.field(QByteArray::number(text.rect.right()) + kPartSeparator + QByteArray::number(text.rect.bottom()));
    return out.line();
}

QString strokeLine(const board_struct &element)
{
    const device_struct &device = asKind<device_struct>(element);
    LineWriter out;
    out.head(element);
    out.number(wholeWidth(device.line_width));
    out.number(element.width);
    out.number(element.height);
    out.number(element.pencil_id);
    out.flag(device.is_use_tablet);
    out.flag(element.is_revoked);
    out.number(element.inner_index);
    out.reserve(64 + device.points.size() * 40);
    for (const PenPoint &point : device.points) {
        // Each of the four at most 24 characters.
        char text[128];
        char *const end = text + sizeof text;
        char *at = writeShort(text, end, point.x);
        *at++ = kPartSeparator;
        at = writeShort(at, end, point.y);
        *at++ = kPartSeparator;
        at = writeShort(at, end, double(point.pressure));
        *at++ = kPartSeparator;
        at = std::to_chars(at, end, point.time).ptr;
        out.field(text, int(at - text));
    }
    return out.line();
}

// --- reading -------------------------------------------------------------------------------

int nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes the hex digits spell, in pairs; other characters are skipped, an odd last digit dropped.
template <typename Bytes>
void unhexTo(const char *begin, const char *end, Bytes &bytes)
{
    int high = -1;
    for (const char *p = begin; p != end; ++p) {
        const int value = nibble(*p);
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            bytes.append(char((high << 4) | value));
            high = -1;
        }
    }
}

QByteArray unhex(const char *begin, const char *end)
{
    QByteArray bytes;
    bytes.reserve(int((end - begin) / 2));
    unhexTo(begin, end, bytes);
    return bytes;
}

struct Span
{
    const char *begin;
    const char *end;
};

// The parts between the separators, empty ones kept.
using Spans = QVarLengthArray<Span, 32>;
Spans split(const char *begin, const char *end, char separator)
{
    Spans parts;
    const char *start = begin;
    for (const char *p = begin; p != end; ++p) {
        if (*p == separator) {
            parts.append({start, p});
            start = p + 1;
        }
    }
    parts.append({start, end});
    return parts;
}

int toNumber(const QByteArray &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// A point's parts, read the same in every locale: a part that is not wholly a finite number is 0.
float singleOf(const char *begin, const char *end)
{
    float value = 0.0f;
    const std::from_chars_result read = std::from_chars(begin, end, value);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value) ? value : 0.0f;
}

// A time that is no unsigned 32-bit decimal is 0.
qint64 timeOf(const char *begin, const char *end)
{
    quint32 value = 0;
    const std::from_chars_result read = std::from_chars(begin, end, value);
    return read.ec == std::errc() && read.ptr == end ? qint64(value) : 0;
}

// The fields of one line, decoded on demand.
class LineReader
{
public:
    explicit LineReader(const QByteArray &line)
        : m_fields(split(line.constData(), line.constData() + line.size(), kFieldSeparator))
    {
    }
    int count() const { return m_fields.size(); }
    const Span &field(int i) const { return m_fields[i]; }
    QByteArray bytes(int i) const { return unhex(m_fields[i].begin, m_fields[i].end); }
    int number(int i) const { return toNumber(bytes(i)); }
    bool flag(int i) const { return number(i) != 0; }
    QString text(int i) const { return QString::fromUtf8(bytes(i)); }
    QColor colour(int first) const
    {
        const auto channel = [this](int i) { return qBound(0, number(i), 255); };
        return QColor(channel(first), channel(first + 1), channel(first + 2), channel(first + 3));
    }

private:
    Spans m_fields;
};

// c x to / from in integer arithmetic, truncated, held within an int.
int scaledWhole(qint64 c, int to, int from)
{
    const qint64 value = c * to / from;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

// Two whole numbers joined by ":", or nothing.
bool corner(const QByteArray &decoded, int *a, int *b)
{
    const Spans parts = split(decoded.constData(), decoded.constData() + decoded.size(), kPartSeparator);
    if (parts.size() != 2)
        return false;
    bool okA = false;
    bool okB = false;
    *a = QByteArray(parts[0].begin, int(parts[0].end - parts[0].begin)).toInt(&okA);
    *b = QByteArray(parts[1].begin, int(parts[1].end - parts[1].begin)).toInt(&okB);
    return okA && okB;
}

std::unique_ptr<board_struct> readText(const LineReader &in, int width, int height)
{
    if (in.count() != kTextFields)
        return nullptr;
    const int w = in.number(8);
    const int h = in.number(9);
    if (w == 0 || h == 0)
        return nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!corner(in.bytes(13), &left, &top) || !corner(in.bytes(14), &right, &bottom))
        return nullptr;

    auto text = std::make_unique<text_struct>();
    text->type = ElementText;
    text->ppt_id = in.text(1);
    text->color = in.colour(2);
    text->content = in.text(7);
    const double pointSize = double(in.number(6)) * width / w;
    if (pointSize > 0) // a font stored with its size in pixels keeps the default size
        text->font.setPointSizeF(pointSize);
    text->font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    text->pencil_id = in.number(10);
    text->inner_index = in.number(11);
    text->is_revoked = in.flag(12);
    text->rect = QRect(QPoint(scaledWhole(left, width, w), scaledWhole(top, height, h)),
                       QPoint(scaledWhole(right, width, w), scaledWhole(bottom, height, h)));
    return text;
}

std::unique_ptr<board_struct> readStroke(int type, const LineReader &in, int width, int height)
{
    if (in.count() < kStrokeMinimumFields)
        return nullptr;
    const int w = in.number(7);
    const int h = in.number(8);
    if (w == 0 || h == 0)
        return nullptr;

    auto stroke = std::make_unique<device_struct>();
    stroke->type = type;
    stroke->ppt_id = in.text(1);
    stroke->color = in.colour(2);
    stroke->line_width = scaledWhole(in.number(6), width, w);
    stroke->pencil_id = in.number(9);
    stroke->is_use_tablet = in.flag(10);
    stroke->is_revoked = in.flag(11);
    if (in.count() > kStrokeMinimumFields)
        stroke->inner_index = in.number(12);

    stroke->points.reserve(qMax(0, in.count() - kStrokeFixedFields));
    QVarLengthArray<char, 128> decoded;
    for (int i = kStrokeFixedFields; i < in.count(); ++i) {
        decoded.clear();
        unhexTo(in.field(i).begin, in.field(i).end, decoded);
        const Spans parts = split(decoded.constData(), decoded.constData() + decoded.size(), kPartSeparator);
        if (parts.size() != 4)
            return nullptr;
        PenPoint point;
        // x x W / w and y x H / h, in single precision and in that order.
        point.x = singleOf(parts[0].begin, parts[0].end) * float(width) / float(w);
        point.y = singleOf(parts[1].begin, parts[1].end) * float(height) / float(h);
        point.pressure = singleOf(parts[2].begin, parts[2].end);
        point.time = timeOf(parts[3].begin, parts[3].end);
        stroke->points.append(point);
    }
    return stroke;
}

} // namespace

QString hexOfNumber(qint64 n)
{
    QByteArray out;
    appendHex(out, QByteArray::number(n));
    return QString::fromLatin1(out);
}

QString hexOfText(const QString &text)
{
    QByteArray out;
    appendHex(out, utf8UpToNul(text));
    return QString::fromLatin1(out);
}

QString textOfHex(const QString &hex)
{
    const QByteArray bytes = hex.toLatin1();
    return QString::fromUtf8(unhex(bytes.constData(), bytes.constData() + bytes.size()));
}

QString penToCacheLine(const board_struct *element)
{
    if (!element)
        return QString();
    switch (element->type) {
    case ElementClear:
        return QString::fromLatin1(kClearLine);
    case ElementText:
        return textLine(*element);
    default:
        return strokeLine(*element);
    }
}

std::unique_ptr<board_struct> penFromCacheLine(const QByteArray &line, int width, int height)
{
    const LineReader in(line);
    const int type = in.number(0);
    switch (type) {
    case ElementText:
        return readText(in, width, height);
    case ElementEraser:
    case ElementPencil:
    case ElementSolidLine:
    case ElementRectangle:
    case ElementEllipse:
    case ElementArrow:
    case ElementDashedLine:
        return readStroke(type, in, width, height);
    default:
        return nullptr;
    }
}

std::unique_ptr<board_struct> penFromCacheLine(const QString &line, int width, int height)
{
    // Characters beyond Latin-1 become '?', which the hex decoding skips like any non-digit.
    return penFromCacheLine(line.toLatin1(), width, height);
}

} // namespace pagecache
