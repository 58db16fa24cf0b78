// The answer handler of the privilege answers and broadcasts and of the public-class stage-up broadcast.
#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/grant_user_info.h>
#include <wirelink/publicclassuserstageupinfo.h>

namespace {

using answerchain::text;

// A bare record: the privilege in code, the user in msg.
Context *privilegeBroadcast(const QString &name, int type, const kodec::Privilege &privilege, QStringList &keys,
                            QList<QVariant> &values)
{
    auto *record = new Context;
    record->code = qint32(privilege.type());
    record->msg = text(privilege.user_id());
    keys << QStringLiteral("code") << QStringLiteral("msg");
    values << name << type << record->code << record->msg;
    return record;
}

// Addressed to this user, so it names nobody.
grant_user_info *privilegeP2P(const kodec::PrivilegeP2P &privilege, bool granted)
{
    auto *record = new grant_user_info;
    record->type = privilege.type();
    record->granted = granted;
    return record;
}

// The answers and broadcasts of the stage, window and stage-notification requests are no
// family's: nothing is built for them, whoever registered for their types.
bool processMsgOvn(const kodec::ResponsePackage &package, QStringList &keys, QList<QVariant> &values,
                   Context *&record)
{
    record = nullptr;
    const kodec::ResponseMessage &message = package.logical_frame();
    const kodec::MsgType type = package.head_frame().msg_type();
    switch (type) {
    case kodec::GRANT_PRIVILEGE_RES:
        // Logged only; the chain goes on.
        values << QStringLiteral("GRANT_PRIVILEGE_RES") << int(type);
        return false;
    case kodec::REVOKE_PRIVILEGE_RES:
        values << QStringLiteral("REVOKE_PRIVILEGE_RES") << int(type);
        return false;
    case kodec::GRANT_PRIVILEGE_BROADCAST:
        record = privilegeBroadcast(QStringLiteral("GRANT_PRIVILEGE_BROADCAST"), int(type),
                                    message.grant_privilege_broadcast(), keys, values);
        return true;
    case kodec::REVOKE_PRIVILEGE_BROADCAST:
        record = privilegeBroadcast(QStringLiteral("REVOKE_PRIVILEGE_BROADCAST"), int(type),
                                    message.revoke_privilege_broadcast(), keys, values);
        return true;
    case kodec::GRANT_PRIVILEGE_P2P:
        values << QStringLiteral("GRANT_PRIVILEGE_P2P") << int(type);
        record = privilegeP2P(message.grant_privilege_p2p(), true);
        return true;
    case kodec::REVOKE_PRIVILEGE_P2P:
        values << QStringLiteral("REVOKE_PRIVILEGE_P2P") << int(type);
        record = privilegeP2P(message.revoke_privilege_p2p(), false);
        return true;
    case kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST: {
        values << QStringLiteral("PUBLIC_CLASS_USER_STAGE_UP_BROADCAST") << int(type);
        const kodec::ResponseMessage_PublicClassUserStageUpBroadcast &stage =
            message.public_class_user_stage_up_broadcast();
        auto *info = new PublicClassUserStageUpInfo;
        info->stage_id = text(stage.stage_id());
        info->channel_user_id = stage.channel_user_id();
        info->user.user_id = text(stage.user_info().user_id());
        info->user.nickname = text(stage.user_info().nickname());
        info->user.avatar_url = text(stage.user_info().avatar_url());
        info->user.user_type = int(stage.user_info().user_type());
        record = info;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

WIRELINK_ANSWER_FAMILY(Stage, processMsgOvn)
