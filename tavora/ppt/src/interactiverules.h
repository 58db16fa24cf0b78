// The interactive courseware's pure rules: the report page's address and who may speak for it, a
// question page's address, the page entry a page number names, where a dialog is centred, and the
// interactions pop-up's entries that other dialogs switch off and on.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

struct coursewareInfo;
struct coursewarePageInfo;

namespace interactiverules {

// "<domain>/?html_name=assistant_report&user_type=3&page_type=3&window_id=<id>&token=<token>
// &courseware_exercise_id=<id>&questions_count=<n>", numbers in decimal, texts as they are.
QString reportPageAddress(const QString &domain, quint64 windowId, const QString &token, const QString &exerciseId,
                          int questionCount);
// The report page is loaded only over https from a named host: the token travels in its address.
bool isSecureAddress(const QString &address);
// Whether a page at that address belongs to the report host: scheme, host and port of the domain.
bool isOfReportHost(const QString &pageAddress, const QString &domain);

// The entry of a page (counted from 1) in the courseware's page list; null outside the list.
const coursewarePageInfo *pageEntry(const coursewareInfo &courseware, int page);
// The page a question is answered on: the base address, the page's folder as one path segment,
// "/index.html".
QString questionPageAddress(const QString &baseUrl, const QString &pageName);

// The top-left corner that centres a size in an area (halves in floating point, truncated).
QPoint centredTopLeft(const QRect &area, const QSize &size);

// What a dialog's show or hide notification does to the interactions pop-up's entries.
struct EntrySwitch
{
    bool known = false;      // the name is one of the eight
    bool enabled = false;    // the phonetic and reading entries' new state
    bool coStreaming = false; // the co-streaming entry follows as well
};
EntrySwitch entrySwitchFor(const QString &notificationName);

} // namespace interactiverules
