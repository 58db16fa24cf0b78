// The two OpenSSL operations of the package check: a file's SHA-256 and an Ed25519 verification.
#pragma once

#include <QByteArray>
#include <QString>

namespace packagecheck::evp {

// The SHA-256 of the file's bytes in lower-case hex; empty when the file cannot be read.
QByteArray fileSha256Hex(const QString &path);

// The PEM text holds an Ed25519 public key.
bool isEd25519PublicKey(const QByteArray &pem);

// The signature is the Ed25519 signature of the data under the PEM public key.
bool verifyEd25519(const QByteArray &pem, const QByteArray &data, const QByteArray &signature);

} // namespace packagecheck::evp
