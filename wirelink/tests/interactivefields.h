// The interaction records as JSON, for recordFields (recordfields.h).
#pragma once

#include <wirelink/context.h>

#include <QJsonObject>
#include <QString>

// True when the record is one of the interactions' (answer races, count-downs, votes, phonetic
// and reading questions, the group competition, lucky draws, the praise list, questionnaires):
// its type name and own fields are then given. Sets come sorted, maps as objects by key.
bool interactiveFields(const Context *record, QString *type, QJsonObject *fields);
