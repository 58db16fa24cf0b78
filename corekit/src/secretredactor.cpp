// Secret masking for report records: keys judged by their words, values masked inside.
#include <corekit/secretredactor.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>
#include <QVarLengthArray>

namespace {

// How deep values inside values are followed (a JSON string holding a form holding a URL...).
constexpr int kMaxDepth = 6;

enum class KeyKind : quint8 {
    Plain,
    Secret,
    ResultCode, // only the word "code": a number under it is a result code and stays
};

// Secret wherever they stand, also split by humps or separators ("PassWord", "pass_wd"). A
// captcha is a one-time login code ("smsCaptcha").
const QLatin1String kStrongWords[] = {QLatin1String("password"), QLatin1String("passwd"), QLatin1String("token"),
                                      QLatin1String("ticket"),   QLatin1String("secret"), QLatin1String("credential"),
                                      QLatin1String("captcha")};

// The key's words in lower case: cut at anything that is no letter or digit, before an upper
// case letter that follows a lower case one or a digit, and before the last capital of a run
// that a lower case letter follows ("HTTPSign" is "http", "sign").
QVarLengthArray<QString, 8> keyWords(const QString &key)
{
    QVarLengthArray<QString, 8> words;
    QString word;
    const int n = key.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = key.at(i);
        if (!c.isLetterOrNumber()) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
            continue;
        }
        if (c.isUpper() && i > 0 && !word.isEmpty()) {
            const QChar before = key.at(i - 1);
            const bool hump = before.isLower() || before.isDigit();
            const bool runEnd = before.isUpper() && i + 1 < n && key.at(i + 1).isLower();
            if (hump || runEnd)
                words.append(std::exchange(word, QString()));
        }
        word.append(c.toLower());
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

KeyKind judgeKey(const QString &key)
{
    const QVarLengthArray<QString, 8> words = keyWords(key);
    QString joined;
    bool code = false;
    for (const QString &word : words) {
        // "pwd" only within a word ("pwdKey", "pwdkey"): across words it would be found in
        // innocent joins such as "backup_wdir".
        if (word.contains(QLatin1String("pwd")) || word == QLatin1String("sign") || word == QLatin1String("session"))
            return KeyKind::Secret;
        code = code || word == QLatin1String("code");
        joined += word;
    }
    for (const QLatin1String &strong : kStrongWords) {
        if (joined.contains(strong))
            return KeyKind::Secret;
    }
    // Compounds whose words are only secret together, with or without separators.
    if (joined.contains(QLatin1String("accesskey")) || joined.contains(QLatin1String("sessionid"))
        || joined.contains(QLatin1String("sessionkey")))
        return KeyKind::Secret;
    return code ? KeyKind::ResultCode : KeyKind::Plain;
}

// Records repeat a handful of keys; judging each once keeps the writer's cost per record low.
KeyKind keyKind(const QString &key)
{
    thread_local QHash<QString, KeyKind> judged;
    const auto found = judged.constFind(key);
    if (found != judged.constEnd())
        return found.value();
    if (judged.size() > 4096)
        judged.clear(); // keys built from data must not grow the cache without end
    const KeyKind kind = judgeKey(key);
    judged.insert(key, kind);
    return kind;
}

QString redactText(const QString &text, int depth, bool *changed);
QJsonValue redactValue(const QJsonValue &value, int depth, bool *changed);

QString decodeFormPart(const QString &part)
{
    QByteArray bytes = part.toUtf8();
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

// key=value pairs joined by '&' (a query, a form body or a fragment).
QString redactPairs(const QString &pairs, int depth, bool *changed)
{
    QStringList parts = pairs.split(QLatin1Char('&'), Qt::KeepEmptyParts);
    bool any = false;
    for (QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0 || eq == part.size() - 1)
            continue;
        const QString key = decodeFormPart(part.left(eq)).trimmed();
        if (keyKind(key) != KeyKind::Plain) {
            // Form values are texts: a code here is a text the user typed, not a result.
            part = part.left(eq + 1) + SecretRedactor::mask();
            any = true;
            continue;
        }
        const QString raw = part.mid(eq + 1);
        const QString decoded = decodeFormPart(raw);
        bool inner = false;
        const QString redacted = redactText(decoded, depth + 1, &inner);
        if (inner) {
            part = part.left(eq + 1)
                   + (decoded == raw ? redacted : QString::fromLatin1(QUrl::toPercentEncoding(redacted)));
            any = true;
        }
    }
    if (!any)
        return pairs;
    *changed = true;
    return parts.join(QLatin1Char('&'));
}

bool isSchemeChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
           || c == QLatin1Char('.');
}

// One URL, absolute ("scheme://user:pw@host/path?query#fragment") or a path or query alone.
QString redactUrl(const QString &url, int depth, bool *changed)
{
    QString out = url;
    bool any = false;
    int rest = 0;
    const int scheme = url.indexOf(QLatin1String("://"));
    if (scheme > 0) {
        const int authority = scheme + 3;
        int authorityEnd = authority;
        while (authorityEnd < url.size() && url.at(authorityEnd) != QLatin1Char('/')
               && url.at(authorityEnd) != QLatin1Char('?') && url.at(authorityEnd) != QLatin1Char('#'))
            ++authorityEnd;
        const int at = url.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
        if (at >= authority) {
            // User information is a name and a password, or a token standing in for both.
            out = url.left(authority) + SecretRedactor::mask() + url.mid(at);
            any = true;
            rest = authority + SecretRedactor::mask().size() + (authorityEnd - at);
        } else {
            rest = authorityEnd;
        }
    }
    const int hash = out.indexOf(QLatin1Char('#'), rest);
    const int question = out.indexOf(QLatin1Char('?'), rest);
    QString head = out;
    QString fragment;
    if (hash >= 0) {
        head = out.left(hash);
        fragment = out.mid(hash + 1);
    }
    if (question >= 0 && (hash < 0 || question < hash)) {
        const QString query = head.mid(question + 1);
        head = head.left(question + 1) + redactPairs(query, depth, &any);
    }
    if (fragment.contains(QLatin1Char('=')))
        fragment = redactPairs(fragment, depth, &any); // tokens handed to pages travel here
    if (!any)
        return url;
    *changed = true;
    return hash >= 0 ? head + QLatin1Char('#') + fragment : head;
}

bool endsUrl(QChar c)
{
    return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
           || c == QLatin1Char('>') || c == QLatin1Char('`');
}

// Free text that names URLs ("load failed: https://h/p?ticket=..."): each URL is masked.
QString redactEmbeddedUrls(const QString &text, int depth, bool *changed)
{
    QString out;
    int copied = 0;
    int from = 0;
    bool any = false;
    for (;;) {
        const int marker = text.indexOf(QLatin1String("://"), from);
        if (marker < 0)
            break;
        int start = marker;
        while (start > copied && isSchemeChar(text.at(start - 1)))
            --start;
        while (start < marker && !text.at(start).isLetter())
            ++start;
        int end = marker + 3;
        while (end < text.size() && !endsUrl(text.at(end)))
            ++end;
        from = end;
        if (start == marker)
            continue;
        bool inner = false;
        const QString url = redactUrl(text.mid(start, end - start), depth, &inner);
        if (!inner)
            continue;
        out += text.midRef(copied, start - copied);
        out += url;
        copied = end;
        any = true;
    }
    if (!any)
        return text;
    *changed = true;
    return out + text.midRef(copied);
}

QString redactText(const QString &text, int depth, bool *changed)
{
    if (depth > kMaxDepth || text.isEmpty())
        return text;
    // One pass decides which forms the text may have; most texts are none of them.
    int first = -1;
    int equals = -1;
    int scheme = -1;
    const int n = text.size();
    const QChar *data = text.constData();
    for (int i = 0; i < n; ++i) {
        const ushort c = data[i].unicode();
        if (first < 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            first = i;
        if (c == '=' && equals < 0)
            equals = i;
        else if (c == ':' && scheme < 0 && i + 2 < n && data[i + 1] == QLatin1Char('/')
                 && data[i + 2] == QLatin1Char('/'))
            scheme = i;
    }
    if (first < 0)
        return text;
    const QChar lead = data[first];

    if (lead == QLatin1Char('{') || lead == QLatin1Char('[')) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.midRef(first).toUtf8(), &error);
        if (error.error == QJsonParseError::NoError) {
            bool inner = false;
            const QJsonValue root = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
            const QJsonValue redacted = redactValue(root, depth + 1, &inner);
            if (!inner)
                return text;
            *changed = true;
            const QJsonDocument out = redacted.isObject() ? QJsonDocument(redacted.toObject())
                                                          : QJsonDocument(redacted.toArray());
            return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
        }
    }
    if (first == 0 && (lead == QLatin1Char('/') || lead == QLatin1Char('?')))
        return equals < 0 ? text : redactUrl(text, depth, changed);
    if (scheme >= 0 && (equals < 0 || scheme < equals))
        return redactEmbeddedUrls(text, depth, changed);
    if (equals >= 0)
        return redactPairs(text, depth, changed);
    return text;
}

bool maskable(KeyKind kind, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return !value.toString().isEmpty();
    case QJsonValue::Object:
    case QJsonValue::Array: return true;
    case QJsonValue::Double: return kind != KeyKind::ResultCode;
    default: return false; // booleans and null hide nothing
    }
}

QJsonValue redactMemberValue(const QString &key, const QJsonValue &value, int depth, bool *changed)
{
    const KeyKind kind = keyKind(key);
    if (kind == KeyKind::Plain)
        return redactValue(value, depth, changed);
    if (!maskable(kind, value))
        return value;
    *changed = true;
    return SecretRedactor::mask();
}

QJsonValue redactValue(const QJsonValue &value, int depth, bool *changed)
{
    if (value.isString()) {
        bool inner = false;
        const QString redacted = redactText(value.toString(), depth, &inner);
        if (!inner)
            return value;
        *changed = true;
        return redacted;
    }
    if (depth > kMaxDepth)
        return value;
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        bool any = false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool inner = false;
            const QJsonValue redacted = redactMemberValue(it.key(), it.value(), depth + 1, &inner);
            if (inner) {
                it.value() = redacted;
                any = true;
            }
        }
        if (!any)
            return value;
        *changed = true;
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        bool any = false;
        for (int i = 0; i < array.size(); ++i) {
            bool inner = false;
            const QJsonValue redacted = redactValue(array.at(i), depth + 1, &inner);
            if (inner) {
                array.replace(i, redacted);
                any = true;
            }
        }
        if (!any)
            return value;
        *changed = true;
        return array;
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
    return keyKind(key) != KeyKind::Plain;
}

QString SecretRedactor::redact(const QString &text)
{
    bool changed = false;
    const QString redacted = redactText(text, 0, &changed);
    return changed ? redacted : text;
}

QJsonValue SecretRedactor::redactJson(const QJsonValue &value)
{
    bool changed = false;
    return redactValue(value, 0, &changed);
}

QJsonValue SecretRedactor::redactMember(const QString &key, const QJsonValue &value)
{
    bool changed = false;
    return redactMemberValue(key, value, 0, &changed);
}

QString SecretRedactor::redactMember(const QString &key, const QString &text)
{
    if (keyKind(key) == KeyKind::Plain)
        return redact(text);
    return text.isEmpty() ? text : mask();
}
