// Notifications the courseware mediator observes whose senders are features still to come (the
// cloud disk, the open class's co-streaming, the phonetic and reading questions, the green
// screen); each with its body type. A sender that comes names them in its own notifications header.
#pragma once

#include <wirelink/changepptpage.h>

#include <QPair>
#include <QString>

namespace notify {

// Courseware opened from the cloud disk.
struct ChangePptFromCloudDisk { static constexpr const char *name = "change_ppt_from_cloud_disk"; using Body = changePptPage; };
// The open class's co-streaming: a student's window opened or closed (only logged here), and the
// co-streaming state for the interactions pop-up. The first is named as the chat names it, to the token.
struct PublicClassLianMaiSuccessOrEnd { static constexpr const char *name = "public_class_lian_mai_success_or_end"; using Body = QPair<QString, bool>; };
struct BeiginOrEndLianmaiStatus { static constexpr const char *name = "beigin_or_end_lianmai_status"; using Body = int; };
struct LianmaiShow { static constexpr const char *name = "Lianmai_show"; using Body = void; };
struct LianmaiHide { static constexpr const char *name = "Lianmai_hide"; using Body = void; };
// A JSON envelope of the green-screen mode (only logged here).
struct CommonNotifyJson { static constexpr const char *name = "Common_Notify_Json"; using Body = QString; };
// The phonetic and reading question dialogs shown and hidden: their entries of the interactions
// pop-up follow.
struct OpenPhoneticQuesDlgShow { static constexpr const char *name = "OpenPhoneticQuesDlg_show"; using Body = void; };
struct OpenPhoneticQuesDlgHide { static constexpr const char *name = "OpenPhoneticQuesDlg_hide"; using Body = void; };
struct PhoneticQuestionShow { static constexpr const char *name = "phoneticQuestion_show"; using Body = void; };
struct PhoneticQuestionHide { static constexpr const char *name = "phoneticQuestion_hide"; using Body = void; };
struct ReadingQuestionReleaseDlgShow { static constexpr const char *name = "ReadingQuestionReleaseDlg_show"; using Body = void; };
struct ReadingQuestionReleaseDlgHide { static constexpr const char *name = "ReadingQuestionReleaseDlg_hide"; using Body = void; };

} // namespace notify
