// The avatar pictures of the account's people, one file per person id under "/usericon".
#pragma once

#include <QByteArray>
#include <QString>

namespace avatarfiles {

// The folder "/usericon" of the application folder; made when missing.
QString folder();
// "<folder>/<uid>.png".
QString pathOf(int uid);
// Saves downloaded bytes as the person's picture when they decode as one; empty or undecodable
// bytes save nothing (an earlier picture stays). True when saved.
bool save(int uid, const QByteArray &bytes);

} // namespace avatarfiles
