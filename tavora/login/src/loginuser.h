// The signed-in user in the user context and the records, and the saved-info file's login keys.
#pragma once

#include <QString>

// Writes each non-empty text into the current room record (user id, nickname, avatar address,
// token) and the user type unless it is -1; then always names the user type and id for later
// report records.
void setLoginUser(const QString &userId, const QString &nickname, const QString &avatarUrl, int userType,
                  const QString &token);
// "isAutoLogin" of the group "AutoLogin" of the saved-info file: 1 or 0.
void setAutoLogin(bool on);
bool isAutoLogin();
// Keeps the account's password in the saved-info file, enciphered under key text 2; nothing is
// kept when either is empty or the key cannot be set. Only this user can read the file.
void savePassword(const QString &account, const QString &password);
