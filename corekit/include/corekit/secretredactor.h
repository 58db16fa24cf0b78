// Masks secret values in texts that are about to be logged: URLs, form bodies and JSON.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>

class QJsonValue;

class COREKIT_EXPORT SecretRedactor
{
public:
    // The text that stands in for a secret value.
    static QString mask();

    // Whether a parameter or JSON key names a secret (password, pwd, code, token, ticket,
    // sign, secret, auth_token; letter case ignored).
    static bool isSecretKey(const QString &key);

    // The text with every secret value replaced by the mask: JSON objects and arrays
    // (re-written compactly only when something was masked), URLs with a query, and form
    // bodies of key=value pairs. Any other text is returned unchanged.
    static QString redact(const QString &text);

    // The JSON value with the values of secret keys masked, at any depth. Numbers, booleans
    // and null stay (a result "code" of 0 is no secret); string values that are URLs have
    // their query masked.
    static QJsonValue redactJson(const QJsonValue &value);
};
