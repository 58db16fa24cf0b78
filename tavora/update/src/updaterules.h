// The update's rules: the check's and the report's parameters, the check's answer, the version
// decision, the downloaded file's name and MD5, the progress text and the addresses downloads may use.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace updaterules {

// The parameters of the signed version check by the service's names, to be signed and encoded by
// totalcommon::signedQuery: app_id, client_type, current_version (the version text's number),
// os_type ("1"), timestamp (milliseconds), user_id (empty before a login).
QMap<QString, QString> checkParameters(const QString &appId, int clientType, const QString &currentVersion,
                                       qint64 timestampMs, const QString &userId);

// The check's address: the check address (ini "/http/domain" followed by "/http/update-check"),
// "?" and the parameters signed and percent-encoded (the sign over the raw values).
QString checkUrl(const QString &checkAddress, const QMap<QString, QString> &parameters);

// The parameters of the signed status report: app_id, current_version (the dotted text),
// status, strategy_id, timestamp (milliseconds), user_id.
QMap<QString, QString> statusParameters(const QString &appId, const QString &currentVersion, int status,
                                        const QString &strategyId, qint64 timestampMs, const QString &userId);

// What a successful check offers ("data" of the answer).
struct VersionOffer
{
    qint64 versionNumber = 0;
    QString versionName;
    qint64 forceUpdateVersion = 0;
    QString description;
    int size = 0;
    QString strategyId;
    QString installerUrl; // the whole package ("url", "md5")
    QString installerMd5;
    bool smartUpdate = false; // "can_smart_update": the increment package rather than the whole one
    QString packageUrl;       // the increment package ("smart_update_url", "smart_update_md5")
    QString packageMd5;
};

struct CheckAnswer
{
    int code = 0;
    QString msg;
    VersionOffer offer;
};

// An empty or unparsable body reads as code 0 with every field empty or 0.
CheckAnswer readCheckAnswer(const QByteArray &body);

enum class Decision {
    UpToDate, // the offered number is not above the current one
    Optional, // newer; the current one is not below the forced version
    Forced,   // newer, and the current one is below the forced version
};
Decision decide(qint64 current, qint64 offered, qint64 forceUpdateVersion);

// The last path component of the address, backslashes counting as slashes; the whole text when
// it has none. A query string stays part of the name.
QString fileNameFromUrl(const QString &url);

// The bytes are not empty and their lower-case hex MD5 is the expected text exactly.
bool checkMd5(const QByteArray &bytes, const QString &expected);

// value / total * 100, truncated, followed by "%"; "0%" while the total is not above 0.
QString percentText(qint64 value, qint64 total);

// The hosts downloads and the manual update may use: the service domain's host (an address or a
// bare host name) and the listed ones, lower case, empty entries left out.
QStringList downloadHosts(const QString &serviceDomain, const QStringList &listed);
// An https address on one of the hosts, with no user name or password in it.
bool isAllowedDownload(const QString &url, const QStringList &hosts);

} // namespace updaterules
