// Secret masking for logged URLs, form bodies and JSON.
#include <corekit/secretredactor.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>

namespace {

bool looksLikeUrl(const QString &text)
{
    // A scheme before any '=' (so "a=http://x" stays a form body), or a bare path.
    const int scheme = text.indexOf(QLatin1String("://"));
    const int eq = text.indexOf(QLatin1Char('='));
    if (scheme > 0 && (eq < 0 || scheme < eq))
        return true;
    return text.startsWith(QLatin1Char('/'));
}

QString redactPairs(const QString &pairs, bool *changed)
{
    QStringList parts = pairs.split(QLatin1Char('&'), Qt::KeepEmptyParts);
    for (QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0 || eq == part.size() - 1)
            continue;
        QByteArray key = part.left(eq).toUtf8();
        key.replace('+', ' ');
        if (SecretRedactor::isSecretKey(QUrl::fromPercentEncoding(key).trimmed())) {
            part = part.left(eq + 1) + SecretRedactor::mask();
            *changed = true;
        }
    }
    return parts.join(QLatin1Char('&'));
}

// URLs: only the query is looked at; a fragment is kept as it is.
QString redactUrlOrForm(const QString &text, bool *changed)
{
    if (!looksLikeUrl(text))
        return text.contains(QLatin1Char('=')) ? redactPairs(text, changed) : text;
    const int q = text.indexOf(QLatin1Char('?'));
    if (q < 0)
        return text;
    int end = text.indexOf(QLatin1Char('#'), q + 1);
    if (end < 0)
        end = text.size();
    return text.left(q + 1) + redactPairs(text.mid(q + 1, end - q - 1), changed) + text.mid(end);
}

QJsonValue redactValue(const QJsonValue &value, bool *changed)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonValue member = it.value();
            if (SecretRedactor::isSecretKey(it.key())) {
                // A numeric "code" is the service's result code, which the log needs; a number
                // under any other secret key (a numeric password or ticket) is masked.
                const bool resultCode = member.isDouble()
                                        && it.key().compare(QLatin1String("code"), Qt::CaseInsensitive) == 0;
                const bool maskable = (member.isString() && !member.toString().isEmpty())
                                      || member.isObject() || member.isArray() || (member.isDouble() && !resultCode);
                if (maskable) {
                    it.value() = SecretRedactor::mask();
                    *changed = true;
                }
            } else {
                bool inner = false;
                const QJsonValue redacted = redactValue(member, &inner);
                if (inner) {
                    it.value() = redacted;
                    *changed = true;
                }
            }
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i) {
            bool inner = false;
            const QJsonValue redacted = redactValue(array.at(i), &inner);
            if (inner) {
                array.replace(i, redacted);
                *changed = true;
            }
        }
        return array;
    }
    if (value.isString() && looksLikeUrl(value.toString())) {
        bool inner = false;
        const QString redacted = redactUrlOrForm(value.toString(), &inner);
        if (inner) {
            *changed = true;
            return redacted;
        }
    }
    return value;
}

} // namespace

QString SecretRedactor::mask()
{
    return QStringLiteral("***");
}

bool SecretRedactor::isSecretKey(const QString &key)
{
    static const char *const secretKeys[] = {"password", "pwd",  "code",   "token",
                                             "ticket",   "sign", "secret", "auth_token"};
    for (const char *secret : secretKeys) {
        if (key.compare(QLatin1String(secret), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString SecretRedactor::redact(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['))) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError) {
            bool changed = false;
            const QJsonValue root = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
            const QJsonValue redacted = redactValue(root, &changed);
            if (!changed)
                return text;
            const QJsonDocument out = redacted.isObject() ? QJsonDocument(redacted.toObject())
                                                          : QJsonDocument(redacted.toArray());
            return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
        }
    }
    bool changed = false;
    const QString redacted = redactUrlOrForm(text, &changed);
    return changed ? redacted : text;
}

QJsonValue SecretRedactor::redactJson(const QJsonValue &value)
{
    bool changed = false;
    return redactValue(value, &changed);
}
