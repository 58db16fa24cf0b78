// The report writer's JSON text against what QJsonDocument writes for the same values.
#include "recordjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A QJsonDocument holds an array or an object at the top, so a bare value is wrapped in an array
// of one and the two brackets are cut off again: true becomes "[true]", and mid(1, 4) of those six
// bytes gives "true".
QString qtText(const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Builds a string from one UTF-16 unit, so half of a surrogate pair can stand alone, which
// well-formed UTF-8 cannot express.
QString lone(ushort unit)
{
    return QString(QChar(unit));
}

} // namespace

TEST(RecordJson, ValuesAreWrittenAsQJsonDocumentWritesThem)
{
    // Unpaired surrogates are tried before, after and without other text. In the 0xD83D, 0xD83D,
    // 0xDE00 case the first unit is alone while the next two form a pair, so a writer must look
    // ahead before it joins them.
    const QString strings[] = {
        QString(),
        QStringLiteral("plain text"),
        QStringLiteral("quote \" backslash \\ slash / tab\tnew\nline\rform\fback\b"),
        QString::fromUtf8("\x01\x02\x1f\x7f end"),
        QString::fromUtf8("中文 ünïcödé €"),
        QString::fromUtf8("emoji \xF0\x9F\x98\x80 pair"),
        QStringLiteral("lone ") + lone(0xD800) + QStringLiteral(" high"),
        QStringLiteral("lone ") + lone(0xDC01) + QStringLiteral(" low"),
        lone(0xDBFF),
        QStringLiteral("x") + lone(0xD83D) + lone(0xD83D) + lone(0xDE00),
        QString(1, QChar(0)),
    };
    for (const QString &text : strings) {
        QString mine;
        recordjson::appendString(mine, text);
        EXPECT_EQ(mine.toStdString(), qtText(text).toStdString()) << text.toStdString();
    }

    // The values around 9007199254740992 (2 to the power 53) lie where a double stops holding each
    // integer exactly. Qt's own text for them is the expectation, whatever digits it gives.
    const qint64 integers[] = {0, 1, -1, 42, 2147483647, -2147483648LL, 1700000000123LL,
                               9007199254740992LL, -9007199254740992LL, 9007199254740993LL, -9007199254740995LL,
                               std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() + 1};
    for (const qint64 n : integers) {
        QString mine;
        recordjson::appendInteger(mine, n);
        EXPECT_EQ(mine.toStdString(), qtText(QJsonValue(n)).toStdString()) << n;
    }

    const QJsonValue values[] = {
        true, false, QJsonValue::Null, 2.5, -0.125, 1e300, 0.1, 3.0,
        QJsonArray{1, QStringLiteral("x\n"), QJsonObject{{QStringLiteral("k"), 2}}},
        QJsonObject{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QJsonArray{}}, {QString::fromUtf8("ä"), true}},
        QJsonObject{},
    };
    for (const QJsonValue &value : values) {
        QString mine;
        recordjson::appendValue(mine, value);
        EXPECT_EQ(mine.toStdString(), qtText(value).toStdString());
    }
}
