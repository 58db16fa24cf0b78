// Masks secret values in what is about to be logged: report records, URLs, forms and JSON.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>

class QJsonValue;

class COREKIT_EXPORT SecretRedactor
{
public:
    // The text that stands in for a secret value.
    static QString mask();

    // Whether a parameter or JSON key names a secret. The key is cut into words at '_', '-',
    // other punctuation and camelCase humps, letter case ignored; it is a secret when its
    // words hold password, passwd, token, ticket, secret, credential or captcha (also split, as
    // in "PassWord"), when a word holds pwd, when a word is sign or code, when access is followed
    // by key, or when it names a session (session, session id, session key). So
    // "access_key_secret", "securityToken", "pwdkey", "smsCaptcha" and "sms_code" are secrets;
    // "codec", "signal" and "passport" are not.
    static bool isSecretKey(const QString &key);

    // The text with every secret value replaced by the mask: JSON objects and arrays
    // (re-written compactly only when something was masked), URLs (user information,
    // query and a fragment of key=value pairs), query strings, form bodies, and URLs inside
    // free text. A value that itself holds a URL, a form or JSON is masked inside, to a few
    // levels. Any other text is returned unchanged.
    static QString redact(const QString &text);

    // The JSON value with the values of secret keys masked at any depth and every string
    // masked inside as redact() does. A number under a key whose only secret word is "code"
    // (a service's result code) stays, as do booleans, null and empty texts.
    static QJsonValue redactJson(const QJsonValue &value);

    // One member named `key`: masked whole when the key names a secret (as redactJson
    // judges it), otherwise masked inside.
    static QJsonValue redactMember(const QString &key, const QJsonValue &value);
    // The same for a member whose value is a text.
    static QString redactMember(const QString &key, const QString &text);
};
