// The families' records as JSON, for comparing what a handler built with a table's expectation.
#pragma once

#include <wirelink/context.h>

#include <QJsonObject>

// "record" names the record's type; every other key is a field that differs from its initial
// value (a zero, false, an empty text or container), so that a table lists what a case fills
// and a field filled by mistake shows. The base's fields appear the same way ("code", "msg",
// "extra"). A record of another family gives its type name "Context" and the base's fields.
QJsonObject recordFields(const Context *record);
