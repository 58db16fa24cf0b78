// The courseware window's pure rules.
#include "pptwindowrules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

namespace pptwindowrules {

QString scriptString(const QString &text)
{
    // A JSON string is a JavaScript string literal; the two line separators are escaped as well,
    // for engines that end a literal at them.
    QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // The array was needed only to get the text quoted: a"b becomes ["a\"b"], and cutting the
    // first and last character leaves the literal with its quotes.
    literal = literal.mid(1, literal.size() - 2);
    literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
    literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return literal;
}

QString gotoStepScript(int step, int page, const QString &domSelector)
{
    if (domSelector.isEmpty())
        return QStringLiteral("__tavoraJs.gotoStep(%1,%2)").arg(step).arg(page);
    // The selector is filled in last, so a "%1" or "%2" inside it is not taken for a placeholder.
    return QStringLiteral("__tavoraJs.gotoStep(%1,%2,%3)").arg(step).arg(page).arg(scriptString(domSelector));
}

QString switchCoursewareHost(const QString &url, const QString &label, const QString &domain)
{
    // The label is escaped, so a dot in it matches only a dot.
    const QRegularExpression pattern(QStringLiteral("[\\w\\-\\d\\.]+.") + QRegularExpression::escape(label) +
                                     QStringLiteral(".\\w+"));
    const QRegularExpressionMatch match = pattern.match(url);
    if (!match.hasMatch())
        return url;
    QString switched = url;
    // Replaced by position, not by text, so a repeat of the same host later in the address stays.
    return switched.replace(match.capturedStart(), match.capturedLength(), domain);
}

QSize fitToHeight(const QSize &area, const QSize &courseware)
{
    if (courseware.height() == 0)
        return QSize();
    // Multiplying before dividing keeps the integer result close: height 600 with 1024 x 768 gives
    // 614400 / 768 = 800.
    return QSize(area.height() * courseware.width() / courseware.height(), area.height());
}

QSize fitInside(const QSize &area, int width, int height)
{
    // Width and height must not be zero, as both serve as divisors. For 4 x 3, an area of 1000 x
    // 600 gives 800 x 600, and one of 700 x 600 is too narrow for 800 and gives 700 x 525.
    const int byHeight = area.height() * width / height;
    if (area.width() < byHeight)
        return QSize(area.width(), area.width() * height / width);
    return QSize(byHeight, area.height());
}

bool arrowKeysTurnPages(const QString &className)
{
    static const QStringList editors{QStringLiteral("QLineEdit"), QStringLiteral("QPlainTextEdit"),
                                     QStringLiteral("QWidgetWindow"), QStringLiteral("CPlainTextEdit")};
    return !editors.contains(className);
}

} // namespace pptwindowrules
