// The interactive courseware's pure rules: addresses, hosts, page entries, centring and entry switches.
#include "interactiverules.h"

#include <ppt/coursewareaddress.h>

#include <wirelink/coursewareinfo.h>

#include <QHash>
#include <QUrl>

#include <cmath>

namespace interactiverules {

// Works out results from the arguments alone, apart from one constant table, so calls need no
// order. Unusable input shows in the return value: false, null or a default entry, which callers
// have to check.
QString reportPageAddress(const QString &domain, quint64 windowId, const QString &token, const QString &exerciseId,
                          int questionCount)
{
    // One pass: a "%" in a text put in (a token, an id) is not taken for a later placeholder.
    return QStringLiteral("%1/?html_name=assistant_report&user_type=%2&page_type=%3&window_id=%4&token=%5"
                          "&courseware_exercise_id=%6&questions_count=%7")
        .arg(domain, QString::number(3), QString::number(3), QString::number(windowId), token, exerciseId,
             QString::number(questionCount));
}

bool isSecureAddress(const QString &address)
{
    const QUrl url(address);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isOfReportHost(const QString &pageAddress, const QString &domain)
{
    const QUrl page(pageAddress);
    const QUrl host(domain);
    // The domain must be https, and the scheme comparison below then holds the page to https as
    // well.
    if (!isSecureAddress(domain) || !page.isValid())
        return false;
    // A missing port counts as 443, so an address without a port matches one that names 443. Path
    // and query play no part.
    return page.scheme() == host.scheme() && page.host().compare(host.host(), Qt::CaseInsensitive) == 0
           && page.port(443) == host.port(443);
}

const coursewarePageInfo *pageEntry(const coursewareInfo &courseware, int page)
{
    // Pages count from 1 and the list from 0: of 3 entries, page 3 is at index 2, while 0 and 4
    // give null. The pointer leads into the courseware's own list, so it must not outlive it.
    if (page < 1 || page > courseware.pages.size())
        return nullptr;
    return &courseware.pages.at(page - 1);
}

QString questionPageAddress(const QString &baseUrl, const QString &pageName)
{
    // Only the page name goes through idSegment; the base is used as it stands.
    return baseUrl + coursewareaddress::idSegment(pageName) + QStringLiteral("/index.html");
}

QPoint centredTopLeft(const QRect &area, const QSize &size)
{
    const double x = area.x() + (area.width() - size.width()) / 2.0;
    const double y = area.y() + (area.height() - size.height()) / 2.0;
    // Halves are cut towards zero: width 50 in 101 gives 25.5, so 25, and width 105 in 100 gives
    // -2.5, so -2.
    return QPoint(int(std::trunc(x)), int(std::trunc(y)));
}

EntrySwitch entrySwitchFor(const QString &notificationName)
{
    // The phonetic and reading dialogs take all three entries; co-streaming leaves its own.
    static const QHash<QString, EntrySwitch> table{
        {QStringLiteral("OpenPhoneticQuesDlg_show"), {true, false, true}},
        {QStringLiteral("phoneticQuestion_show"), {true, false, true}},
        {QStringLiteral("ReadingQuestionReleaseDlg_show"), {true, false, true}},
        {QStringLiteral("OpenPhoneticQuesDlg_hide"), {true, true, true}},
        {QStringLiteral("phoneticQuestion_hide"), {true, true, true}},
        {QStringLiteral("ReadingQuestionReleaseDlg_hide"), {true, true, true}},
        {QStringLiteral("Lianmai_show"), {true, false, false}},
        {QStringLiteral("Lianmai_hide"), {true, true, false}},
    };
    // Names must match exactly, including case; an unlisted one yields a default-constructed
    // EntrySwitch.
    return table.value(notificationName);
}

} // namespace interactiverules
