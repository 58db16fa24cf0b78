// Reader of the JSON envelope.
#include <corekit/fromjsontool.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

// Parses a JSON envelope once, in the constructor, and keeps its top-level object as a variant map
// for the getters. Text that does not parse, or whose top level is no object, leaves the error
// flag uncleared and the map unfilled.
FromJsonTool::FromJsonTool(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_error = false;
        m_object = document.object().toVariantMap();
    }
}

bool FromJsonTool::isError() const
{
    return m_error;
}

QString FromJsonTool::getMsgType() const
{
    return m_object.value(QStringLiteral("msg_type")).toString();
}

QVariant FromJsonTool::getDataValue(const QString &key) const
{
    return getDataMap().value(key);
}

QVariantList FromJsonTool::getDataValueList(const QString &key) const
{
    const QVariant value = getDataMap().value(key);
    // A string, number or missing key gives an empty list.
    if (value.userType() != QMetaType::QVariantList)
        return QVariantList();
    return value.toList();
}

QVariantMap FromJsonTool::getDataMap() const
{
    const QVariant data = m_object.value(QStringLiteral("data"));
    // A missing, null or array "data" counts as an empty map, so each lookup in it gives an
    // invalid QVariant.
    if (data.userType() != QMetaType::QVariantMap)
        return QVariantMap();
    return data.toMap();
}
