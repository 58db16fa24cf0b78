// Writer of the JSON envelope.
#include <corekit/tojsontool.h>

#include <QJsonDocument>

// Gathers named values in one JSON object and wraps it for sending. The setters share that object,
// so setting a key again replaces its earlier value.
ToJsonTool::ToJsonTool(const QString &msgType)
    : m_msgType(msgType)
{
}

void ToJsonTool::setDataValue(const QString &key, const QJsonValue &value)
{
    m_data.insert(key, value);
}

void ToJsonTool::setDataValueList(const QString &key, const QJsonArray &array)
{
    m_data.insert(key, array);
}

void ToJsonTool::setJsonObj(const QString &key, const QJsonObject &object)
{
    m_data.insert(key, object);
}

QString ToJsonTool::getJsonStr() const
{
    QJsonObject envelope;
    // Type "t" with a=1 gives {"data":{"a":1},"msg_type":"t"}, as QJsonObject keeps keys sorted.
    envelope.insert(QStringLiteral("msg_type"), m_msgType);
    envelope.insert(QStringLiteral("data"), m_data);
    return QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}
