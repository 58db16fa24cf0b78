// The protobuf encoding of single fields, written out here so that expected bytes do not come from the library under test.
#pragma once

#include <QByteArray>
#include <QString>

namespace fieldbytes {

inline QByteArray varint(quint64 value)
{
    QByteArray out;
    do {
        quint8 byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
    return out;
}
inline QByteArray numberField(int field, quint64 value)
{
    return varint(quint64(field) << 3) + varint(value);
}
// A negative int32 goes out sign-extended to 64 bits, as the encoding has it.
inline QByteArray signedField(int field, qint32 value)
{
    return numberField(field, quint64(qint64(value)));
}
inline QByteArray bytesField(int field, const QByteArray &content)
{
    return varint((quint64(field) << 3) | 2) + varint(quint64(content.size())) + content;
}
inline QByteArray textField(int field, const QString &text)
{
    return bytesField(field, text.toUtf8());
}

} // namespace fieldbytes
