// What a web courseware page is told about its pages: the script that hands it its page list.
#pragma once

#include <wirelink/coursewareinfo.h>

#include <QString>

namespace corekit {

// "webCourseware.pageListRes(<json>)": the page addresses (base_url + page name + "/index.html",
// for the first page_count pages of the list), the position, and the signed-in user's parameters,
// as one compact JSON object with its keys in order. Reported under "JSCPP".
QString getPageListResJson(coursewareInfo info, int currentPage, int currentStep, int questionIndex,
                           bool videoControlsHidden);

} // namespace corekit
