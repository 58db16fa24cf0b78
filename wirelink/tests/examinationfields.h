// The question-bank family's records as JSON, every member written out, for comparing with a table's expectation.
#pragma once

#include <wirelink/context.h>

#include <QJsonObject>

// "record" names the record's type, then every member of it, defaults included; 64-bit numbers
// as decimal texts, so that no bit is lost. The base's fields appear as "code", "msg" and
// "extra". A record of another family gives its base only, named "Context".
QJsonObject examinationFields(const Context *record);
