// A record's fields as JSON for the tests' tables: a field is put only when it differs from its initial value.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace fieldsjson {

// Puts the field unless it holds its initial value.
class Fields
{
public:
    Fields &text(const char *key, const QString &value)
    {
        if (!value.isEmpty())
            m_out.insert(QLatin1String(key), value);
        return *this;
    }
    Fields &number(const char *key, qint64 value)
    {
        if (value != 0)
            m_out.insert(QLatin1String(key), value);
        return *this;
    }
    Fields &real(const char *key, double value)
    {
        if (value != 0.0)
            m_out.insert(QLatin1String(key), value);
        return *this;
    }
    Fields &flag(const char *key, bool value)
    {
        if (value)
            m_out.insert(QLatin1String(key), true);
        return *this;
    }
    Fields &object(const char *key, const QJsonObject &value)
    {
        if (!value.isEmpty())
            m_out.insert(QLatin1String(key), value);
        return *this;
    }
    Fields &array(const char *key, const QJsonArray &value)
    {
        if (!value.isEmpty())
            m_out.insert(QLatin1String(key), value);
        return *this;
    }
    QJsonObject take() const { return m_out; }

private:
    QJsonObject m_out;
};

template <typename Item, typename Container, typename Render>
QJsonArray each(const Container &items, Render render)
{
    QJsonArray out;
    for (const Item &item : items)
        out.append(render(item));
    return out;
}

} // namespace fieldsjson
