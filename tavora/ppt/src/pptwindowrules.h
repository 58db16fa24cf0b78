// The courseware window's pure rules: page scripts, the courseware-host switch, the web view's fit.
#pragma once

#include <QSize>
#include <QString>

namespace pptwindowrules {

// "__tavoraJs.gotoStep(step,page)", or with a third argument, the selector as a JavaScript string
// literal that hands the page exactly the selector's text.
QString gotoStepScript(int step, int page, const QString &domSelector);
// The text as a JavaScript string literal in double quotes.
QString scriptString(const QString &text);

// The first host of the address that matches the courseware-host pattern (a run of word
// characters, hyphens, digits and dots, one character, the label, one character, a run of word
// characters) replaced by the domain; the address unchanged when nothing matches.
QString switchCoursewareHost(const QString &url, const QString &label, const QString &domain);

// The web view over the whole area's height, as wide as the courseware's proportions make it;
// an empty size when the courseware has no area.
QSize fitToHeight(const QSize &area, const QSize &courseware);
// The web view as large as fits inside the area with the proportions width x height.
QSize fitInside(const QSize &area, int width, int height);

// Arrow keys are the page's turns unless a text field has them.
bool arrowKeysTurnPages(const QString &className);

} // namespace pptwindowrules
