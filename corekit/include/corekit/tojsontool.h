// Writer of the JSON envelope {"data":{...},"msg_type":"..."} that native code and web pages exchange.
#pragma once

#include <corekit/corekit_global.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class COREKIT_EXPORT ToJsonTool
{
public:
    explicit ToJsonTool(const QString &msgType);

    // Each sets the member of "data" with that name, replacing an earlier value.
    void setDataValue(const QString &key, const QJsonValue &value);
    void setDataValueList(const QString &key, const QJsonArray &array);
    void setJsonObj(const QString &key, const QJsonObject &object);

    // Compact text, members in name order: {"data":{...},"msg_type":"..."}.
    QString getJsonStr() const;

private:
    QString m_msgType;
    QJsonObject m_data;
};
