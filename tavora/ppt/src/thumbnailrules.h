// The page thumbnails' rules: item keys, picture addresses, what counts as on screen, and the
// scroll-bar value that brings a page into view.
#pragma once

#include <QString>

namespace thumbnailrules {

// The page number filled with leading zeros to ten characters, so that the text order of the
// keys is the page order.
QString itemKey(int page);

// The picture of a page, resized by the courseware server to 120 x 90. Classical courseware:
// root/id/image/<page>.jpg, the id as one percent-encoded path segment; interactive courseware:
// root + the page's folder ("03", "10") + "/assets/thumbnail.png". The root is used as given.
QString pictureAddress(const QString &root, const QString &coursewareId, int page, bool interactive);

// The text to hand the picture downloader, which percent-decodes what it is given: the address
// with its "%" escaped, so that the encoded id reaches the server still encoded.
QString downloaderInput(const QString &address);

// An item is on screen when its top or its bottom lies strictly inside the view's height.
bool isOnScreen(int top, int bottom, int viewHeight);

// The scroll-bar value (0 to 99) that shows the page among count items of one height and
// spacing in an item area of that height; -1 when the bar is to stay (everything fits, or no
// page). Pages 1 and 2, and an area in which the formula has nothing to divide by (a single
// item too tall for it), scroll to the top.
int scrollValueFor(int count, int itemHeight, int spacing, int areaHeight, int page);

// The question type's text to translate: the type itself when the thumbnails know it, else empty.
QString knownQuestionType(const QString &type);

} // namespace thumbnailrules
