// The notifications that the feature of courseware display sends, each with its body type (app/notify.h).
// Bodies belong to the sender for the delivery only: copy what you keep.
#pragma once

#include <wirelink/board_struct.h>
#include <wirelink/changeboard.h>
#include <wirelink/changepptpage.h>
#include <wirelink/context.h>
#include <wirelink/coursewareexercise.h>
#include <wirelink/coursewareinfo.h>
#include <wirelink/getmediainfo.h>
#include <wirelink/getpptinfo.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/penlist.h>
#include <wirelink/undoredores_struct.h>

#include <QPoint>
#include <QString>

namespace notify {

// The room's courseware and its current page, the media list, the interactive courseware.
struct PptStartLoad { static constexpr const char *name = "ppt_startLoad"; using Body = getPptInfo; };
struct MediaStartLoad { static constexpr const char *name = "media_startLoad"; using Body = getMediaInfo; };
struct InteractivePptStartLoad { static constexpr const char *name = "interactiveppt_startLoad"; using Body = getCoursewareInfo; };

// A page change: the answer to the own request (its message number in the base's extra text)
// and the room's broadcast; the animation step of a page.
struct ChangePptPageRes { static constexpr const char *name = "CHANGE_PPT_PAGE_RES"; using Body = changePptPage; };
struct ChangePptPageBroadcast { static constexpr const char *name = "CHANGE_PPT_PAGE_BROADCAST"; using Body = changePptPage; };
struct GetPptPageSteps { static constexpr const char *name = "get_ppt_page_steps"; using Body = ppt; };
// The board shown now, answer and broadcast alike.
struct ChangeBoard { static constexpr const char *name = "change_board"; using Body = changeBoard; };

// The elements of a page or a board, whole or after a pencil id.
struct GetPencilListRes { static constexpr const char *name = "GET_PENCIL_LIST_RES"; using Body = PenList; };
struct GetBoardPencilListRes { static constexpr const char *name = "GET_BOARD_PENCIL_LIST_RES"; using Body = PenList; };
// An element somebody else drew on a courseware page or a board: a device_struct or a text_struct.
struct PencilBroadcast { static constexpr const char *name = "PENCIL_BROADCAST"; using Body = board_struct; };
// The protocol's spelling.
struct AddBoardPencilBroadcast { static constexpr const char *name = "ADD_BOARD_PENCIL_BORADCAST"; using Body = board_struct; };

// The own clear of a courseware page or a board was done; then the page's tools come back.
struct ClearRes { static constexpr const char *name = "clear_res"; using Body = void; };
struct WhiteBoardClear { static constexpr const char *name = "whiteBoard_clear"; using Body = void; };
struct RestorePptUi { static constexpr const char *name = "restorePptUi"; using Body = void; };

// The answers to the own undo and redo requests; the body is null when the answer carried no record.
struct PptPencilUndoRes { static constexpr const char *name = "ppt_pencil_undo_res"; using Body = undoredores_struct; };
struct PptPencilRedoRes { static constexpr const char *name = "ppt_pencil_redo_res"; using Body = undoredores_struct; };
struct BoardPencilUndoRes { static constexpr const char *name = "board_pencil_undo_res"; using Body = undoredores_struct; };
struct BoardPencilRedoRes { static constexpr const char *name = "board_pencil_redo_res"; using Body = undoredores_struct; };

// Drawing privileges: the room's broadcasts (the privilege in code, the user in msg) and the
// grant or revocation addressed to this user. The chat sends a notification of the revocation's
// name with the same body.
struct CoursewareGrantBroadcast { static constexpr const char *name = "grant_privilege_broadcast"; using Body = Context; };
struct CoursewareRevokeBroadcast { static constexpr const char *name = "revoke_grant_privilege_broadcast"; using Body = Context; };
struct GrantUserId { static constexpr const char *name = "grant_user_id"; using Body = grant_user_info; };

// The exercises of interactive courseware: started, stopped, their status.
struct InteractivePptStartExercise { static constexpr const char *name = "interactiveppt_start_exercise"; using Body = coursewareExerciseStartRes; };
struct InteractivePptStopExercise { static constexpr const char *name = "interactiveppt_stop_exercise"; using Body = coursewareExerciseStartRes; };
struct InteractivePptExerciseStatus { static constexpr const char *name = "interactiveppt_exercise_status"; using Body = CoursewareExerciseStatus; };

// Somebody's laser point, in 1/10000 of the surface's width and height as sent ((-1, -1): none).
struct ProcLaserPoint { static constexpr const char *name = "procLaserPoint"; using Body = QPoint; };
// A reply or broadcast of the message server for a web page: the JSON envelope
// {"data":{"msg_type":<type>,"protobuf":<Base64 frame>,"window_id":<id>},"msg_type":"socket_proxy_response"}.
struct InterPptQuestinStatic { static constexpr const char *name = "InterPpt_questinStatic"; using Body = QString; };

// A drawing instrument was chosen (the pointer is recorded in the pushed stream) or the text
// instrument (it is not).
struct RecordMouse { static constexpr const char *name = "record_mouse"; using Body = void; };
struct UnrecordMouse { static constexpr const char *name = "unrecord_mouse"; using Body = void; };

// The interactions pop-up's choices (the answer card also by F8 of the courseware window in a
// begun class): each opens its feature's dialog. The phonetic question is the application's
// "phonetic_question" (app/appnotifications.h). The reading question's name is not the
// "ReadingQuestionReleaseDlg_show" its dialog sends when it shows.
struct AbcdSettingDlgClicked { static constexpr const char *name = "abcdsettingdlgclicked"; using Body = void; };
// The six-seat tool bar's chat button: the chat shows or hides its view.
struct ChatViewShow { static constexpr const char *name = "chatviewshow"; using Body = void; };
struct CountdownSettingDlgClicked { static constexpr const char *name = "countdownsettingdlgclicked"; using Body = void; };
struct AnswerSettingDlgClicked { static constexpr const char *name = "answersettingdlgclicked"; using Body = void; };
struct ReadingQuestionReleaseDlgOpen { static constexpr const char *name = "readingQuestionReleaseDlgShow"; using Body = void; };
struct LuckyDrawDlgShow { static constexpr const char *name = "lucky_draw_dlgshow"; using Body = void; };
// The protocol's spelling.
struct EveryoneRewardSendDlgClicked { static constexpr const char *name = "evreryontrewardsenddlgclicked"; using Body = void; };
struct PublishNotification { static constexpr const char *name = "publish_notification"; using Body = void; };
// Co-streaming asked to begin (1) or to end (0), as its receivers read it.
struct LianMaiBtnClicked { static constexpr const char *name = "lian_mai_btn_clicked"; using Body = int; };

// The question bank's two entries: where the tool bar's question-bank button was when the pop-up
// was first opened, for the dialog to open there.
struct OpenPushQuestionDlg { static constexpr const char *name = "open_push_question_dlg"; using Body = QPoint; };
struct OpenQuestionRecordDlg { static constexpr const char *name = "open_question_record_dlg"; using Body = QPoint; };

// A video or audio tile of the courseware list: the player opens it. The cloud-disk button of the
// list sends the login's "open_cloud_disk" (login/loginnotifications.h) with true.
struct VideoChange { static constexpr const char *name = "video_change"; using Body = video; };
struct AudioChange { static constexpr const char *name = "audio_change"; using Body = audio; };

// The tool bar's student-management button of the six-seat class.
struct StudentManagementOpen { static constexpr const char *name = "student_management_open"; using Body = void; };

} // namespace notify
