#include "loginuser.h"

#include <common/passwordcipher.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/digests.h>
#include <corekit/systemutils.h>

#include <mirrow/mirrow.h>

#include <QSettings>

namespace {

const QString AutoLoginKey = QStringLiteral("/AutoLogin/isAutoLogin");

} // namespace

void setLoginUser(const QString &userId, const QString &nickname, const QString &avatarUrl, int userType,
                  const QString &token)
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    if (!userId.isEmpty())
        room->user_id = userId;
    if (!nickname.isEmpty())
        room->nickname = nickname;
    if (!avatarUrl.isEmpty())
        room->avatar_url = avatarUrl;
    if (userType != -1)
        room->user_type = userType;
    if (!token.isEmpty())
        room->token = token;
    CoreKit::Instance()->setCurrentUserType(userType);
    CoreKit::Instance()->setCurrentUserID(userId);
}

void setAutoLogin(bool on)
{
    totalcommon::restrictSavedInfoFile();
    QSettings saved(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat);
    saved.setValue(AutoLoginKey, on ? 1 : 0);
    saved.sync();
    totalcommon::restrictSavedInfoFile();
}

bool isAutoLogin()
{
    return QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).value(AutoLoginKey).toInt() == 1;
}

void savePassword(const QString &account, const QString &password)
{
    if (account.isEmpty() || password.isEmpty())
        return;
    const QString cipher = corekit::aesEncryptToHex(password, totalcommon::getSecretKey(totalcommon::SavedInfoKey));
    if (cipher.isEmpty())
        return;
    totalcommon::restrictSavedInfoFile();
    QSettings saved(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat);
    saved.setValue(IniKey::AccountPwdGroup + QLatin1Char('/') + account, cipher);
    saved.sync();
    totalcommon::restrictSavedInfoFile();
}
