// Notifications the courseware mediator observes whose senders are features still to come (the
// cloud disk, the phonetic and reading questions, the green screen); each with its body type. A
// sender that comes names them in its own notifications header.
#pragma once

#include <wirelink/changepptpage.h>

#include <QString>

namespace notify {

// Courseware opened from the cloud disk.
struct ChangePptFromCloudDisk { static constexpr const char *name = "change_ppt_from_cloud_disk"; using Body = changePptPage; };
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
