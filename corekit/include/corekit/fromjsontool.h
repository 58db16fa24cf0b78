// Reader of the JSON envelope {"data":{...},"msg_type":"..."} that native code and web pages exchange.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// A text that is no JSON object is no failure beyond isError(): every getter then gives its
// empty value.
class COREKIT_EXPORT FromJsonTool
{
public:
    explicit FromJsonTool(const QString &text);

    bool isError() const;
    QString getMsgType() const;
    // Members of "data"; invalid, or an empty list, when missing (or, for the list, no array).
    QVariant getDataValue(const QString &key) const;
    QVariantList getDataValueList(const QString &key) const;

private:
    QVariantMap getDataMap() const;

    bool m_error = true;
    QVariantMap m_object;
};
