// Compact JSON text written straight into a string, character for character as QJsonDocument writes it.
#include "recordjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace recordjson {

namespace {

QChar hexDigit(uint value)
{
    return QLatin1Char("0123456789abcdef"[value & 0xf]);
}

void appendEscape(QString &out, ushort u)
{
    out += QLatin1String("\\u");
    out += hexDigit(u >> 12);
    out += hexDigit(u >> 8);
    out += hexDigit(u >> 4);
    out += hexDigit(u);
}

bool needsEscape(ushort u)
{
    return u < 0x20 || u == '"' || u == '\\' || QChar::isSurrogate(u);
}

} // namespace

void appendString(QString &out, const QString &text)
{
    const ushort *begin = text.utf16();
    const ushort *const end = begin + text.size();
    out += QLatin1Char('"');
    const ushort *run = begin; // start of the characters that go out as they are
    for (const ushort *p = begin; p != end; ++p) {
        const ushort u = *p;
        if (!needsEscape(u))
            continue;
        if (QChar::isHighSurrogate(u) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
            ++p; // a whole pair is a character like any other
            continue;
        }
        out.append(reinterpret_cast<const QChar *>(run), int(p - run));
        run = p + 1;
        switch (u) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: appendEscape(out, u); break; // other controls, lone surrogates
        }
    }
    out.append(reinterpret_cast<const QChar *>(run), int(end - run));
    out += QLatin1Char('"');
}

void appendInteger(QString &out, qint64 value)
{
    // Beyond 2^53 a JSON value holds a real, and is written as one.
    constexpr qint64 kExact = qint64(1) << 53;
    if (value > kExact || value < -kExact)
        appendValue(out, QJsonValue(value));
    else
        out += QString::number(value);
}

void appendValue(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: appendString(out, value.toString()); return;
    case QJsonValue::Bool: out += value.toBool() ? QLatin1String("true") : QLatin1String("false"); return;
    case QJsonValue::Null: out += QLatin1String("null"); return;
    case QJsonValue::Object: out += objectText(value.toObject()); return;
    default: break;
    }
    // Reals and arrays: QJsonDocument writes them (within brackets, which are dropped).
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out += QString::fromUtf8(text.constData() + 1, text.size() - 2);
}

QString objectText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace recordjson
