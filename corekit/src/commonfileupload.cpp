/*
 * Uploads a file's bytes with a token header and interprets the JSON that comes back. post() only
 * starts the request; the reply's body is later given to readAnswer(), and a refusal code can be
 * recorded with logRefusal(). The functions share no state.
 */
#include <corekit/commonfileupload.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/httpsrequest.h>

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMap>

namespace commonfileupload {

void post(HTTPSRequest *request, const QString &baseAddress, const QString &token, const QByteArray &bytes,
          const QString &fileName, const QVariant &tag)
{
    QHash<QString, QString> headers;
    headers.insert(QStringLiteral("message-token"), token);
    request->postFile(baseAddress + HttpConst::FileUploadPath, {}, QStringLiteral("common_file"), bytes, fileName, tag,
                      true, headers);
}

// A body that is not a JSON object gives a default Answer; read is set only past that check.
Answer readAnswer(const QString &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject answer = document.object();
    Answer read;
    read.read = true;
    // Going through QVariant accepts the code as a number or as text, so 7 and "7" both give 7.
    read.code = answer.value(QStringLiteral("code")).toVariant().toInt();
    if (read.code == 0)
        read.uri = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("uri")).toString();
    return read;
}

void logRefusal(const QString &function, int code)
{
    // Keys and values pair up by position, so both lists must change together.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("signanname"), QStringLiteral("error"),
                                    QStringLiteral("errorcode")},
                                   {function, QStringLiteral("postRequestFinished"),
                                    QStringLiteral("uploading shot screen image to question faild"), code},
                                   QStringLiteral("FLAG"));
}

} // namespace commonfileupload
