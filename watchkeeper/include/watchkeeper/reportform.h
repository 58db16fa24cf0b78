// The log daemon's form body: the collected report records and the client's information, encoded.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace reportform {

// Keeps the ASCII letters and digits and "-", ".", "_", "~"; every other byte of the UTF-8 text
// becomes "%" and two upper-case hexadecimal digits.
QString percentEncode(const QString &text);

// The compact JSON object {"deviceID": sign, "version": version}, keys in that order.
QString clientInfo(const QString &deviceId, const QString &version);

// "module=pcclient&log_content=<records>&client_time=<ms>&client_info=<info>&client_ip=<ip>":
// the records (the compact JSON texts of objects) as one compact JSON array and the client
// information, both percent-encoded; the time in decimal milliseconds since the epoch and the
// address as they are.
QString formBody(const QStringList &records, qint64 clientTimeMs, const QString &clientInfo, const QString &clientIp);

// Of the machine's addresses in the system's order, the first IPv4 one that is not 127.0.0.1;
// 127.0.0.1 when there is none.
QString chooseLocalIpv4(const QList<QHostAddress> &addresses);

// chooseLocalIpv4 of the machine's addresses, worked out on the first call and then reused.
QString localIpv4();

} // namespace reportform
