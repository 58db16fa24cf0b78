// The temporary object-storage credentials that the service hands out for the uploads.
#pragma once

#include <QMetaType>
#include <QString>

namespace ClipFerry {

// The key id, secret and token are secrets: they stay in memory and reach no log line,
// debug output or report record.
struct OssInfo
{
    QString endPoint;        // the store's address
    QString accessKeyId;
    QString accessKeySecret;
    QString bucketName;
    QString securityToken;   // issued with the temporary key
    int durationSeconds = 0; // lifetime as the service reports it
    QString bucketDomain;    // the bucket's public domain, sent back in every upload notice
};

} // namespace ClipFerry

Q_DECLARE_METATYPE(ClipFerry::OssInfo)
