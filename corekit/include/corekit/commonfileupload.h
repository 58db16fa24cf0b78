// The service's common-file upload (HttpConst::FileUploadPath) as the courseware's and the
// interactions' proxies use it: the room's token in a header, the answer's file address.
#pragma once

#include <corekit/corekit_global.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

class HTTPSRequest;

namespace commonfileupload {

// Posts the bytes as the field "common_file" under that file name to the base address's upload
// path, the token in the "message-token" header only; the request answers with the tag.
COREKIT_EXPORT void post(HTTPSRequest *request, const QString &baseAddress, const QString &token,
                         const QByteArray &bytes, const QString &fileName, const QVariant &tag);

// What an answer body says: whether it is a JSON object at all, its "code" and, for code 0, the
// uploaded file's address "data.uri".
struct Answer
{
    bool read = false;
    int code = 0;
    QString uri;
};
COREKIT_EXPORT Answer readAnswer(const QString &body);

// The FLAG record of an answer whose code is not 0, with the function that got it.
COREKIT_EXPORT void logRefusal(const QString &function, int code);

} // namespace commonfileupload
