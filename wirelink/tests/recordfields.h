// The records of the families as JSON, for comparing what a handler built with a table's expectation.
#pragma once

#include <wirelink/context.h>

#include <QJsonObject>
#include <QJsonValue>

#include <initializer_list>
#include <utility>

// "record" names the record's type; every other key is a field that differs from its initial
// value (a zero, false, an empty text or container), so that a table lists what a case fills
// and a field filled by mistake shows. The base's fields appear the same way ("code", "msg",
// "extra"). A record of another family gives its type name "Context" and the base's fields.
QJsonObject recordFields(const Context *record);

// What a table expects of a record: its type name and the fields it fills (as recordFields
// gives them).
inline QJsonObject expectedRecord(const char *type, QJsonObject own = {})
{
    own.insert(QStringLiteral("record"), QString::fromLatin1(type));
    return own;
}

// A JSON object of key-value pairs written as a list: {{"user_id", "2001"}, {"is_forbid", true}}.
inline QJsonObject jsonFields(std::initializer_list<std::pair<const char *, QJsonValue>> list)
{
    QJsonObject out;
    for (const auto &field : list)
        out.insert(QString::fromLatin1(field.first), field.second);
    return out;
}
