// The courseware proxy's construction and the incoming direction: every result becomes its notification.
#include "pptproxy.h"

#include <app/notify.h>
#include <ppt/pptnotifications.h>

#include <corekit/httpsrequest.h>
#include <corekit/tojsontool.h>

#include <wirelink/device_struct.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QDebug>

namespace {

// The types the courseware takes from WireLink, in the order it registers them.
const QVector<kodec::MsgType> &coursewareTypes()
{
    // Built once, on the first call. Each type here has its case in procMessage; one added only
    // here would end in the default branch, and one added only there would not be registered by
    // this proxy.
    static const QVector<kodec::MsgType> types{
        kodec::PENCIL_BROADCAST,
        kodec::PENCIL_RES,
        kodec::ADD_BOARD_PENCIL_BORADCAST,
        kodec::ADD_BOARD_PENCIL_RES,
        kodec::CHANGE_PPT_PAGE_BROADCAST,
        kodec::CHANGE_PPT_PAGE_RES,
        kodec::GET_PPT_INFO_RES,
        kodec::QUERY_MEDIA_INFO_RES,
        kodec::GET_PENCIL_LIST_RES,
        kodec::GRANT_PRIVILEGE_P2P,
        kodec::GRANT_PRIVILEGE_BROADCAST,
        kodec::REVOKE_PRIVILEGE_BROADCAST,
        kodec::REVOKE_PRIVILEGE_P2P,
        kodec::CHANGE_BOARD_RES,
        kodec::CHANGE_BOARD_BROADCAST,
        kodec::GET_BOARD_PENCIL_LIST_RES,
        kodec::PPT_PENCIL_UNDO_RES,
        kodec::PPT_PENCIL_REDO_RES,
        kodec::BOARD_PENCIL_UNDO_RES,
        kodec::BOARD_PENCIL_REDO_RES,
        kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES,
        kodec::COURSEWARE_CONFIG_RES,
        kodec::COURSEWARE_EXERCISE_START_RES,
        kodec::COURSEWARE_EXERCISE_STOP_RES,
        kodec::GET_COURSEWARE_EXERCISE_STATUS_RES,
    };
    return types;
}

// The record as the notification's body; a record of another kind than the type promises
// (which the dispatch never builds) is passed on to nobody.
template <class N>
void passOn(Context *record)
{
    // The cast also gives null for a null record, so receivers of these notifications can rely on
    // a body.
    if (auto *body = dynamic_cast<typename N::Body *>(record))
        notify::send<N>(body);
}

// The undo and redo answers go out in every case, a missing record as a null body.
template <class N>
void passOnOrNull(Context *record)
{
    // Receivers of the four undo and redo notifications must therefore be ready for a null body.
    notify::send<N>(dynamic_cast<typename N::Body *>(record));
}

} // namespace

PPTProxy::PPTProxy()
    : Proxy(QStringLiteral("PPTProxy"))
    , m_pClient(WireLink::getInstance())
    , m_pUploader(new HTTPSRequest)
{
    // This signal brings answers as Base64 text and goes round procMessage, so nothing that
    // arrives this way touches the page list or the undo cursor.
    connect(m_pClient, &WireLink::sigSocketProxyResOrBoardcast, this, &PPTProxy::onSocketProxyResOrBoardcast);
    m_pClient->registerMsgResponseCall(coursewareTypes(), this);
    m_pClient->registerLaserResponseCall(this);
    connect(m_pUploader, &HTTPSRequest::postRequestFinished, this, &PPTProxy::onUploadFinished);
}

PPTProxy::~PPTProxy()
{
    // The program's proxy lives to the end; one that goes earlier must not be called after.
    m_pClient->unregisterMsgResponseCall(this);
    // Null takes the place of this object as the laser receiver, so no point is delivered to a
    // destroyed proxy.
    m_pClient->registerLaserResponseCall(nullptr);
    delete m_pUploader;
    // An element is either pending or in the page list, never in both, because confirmElement
    // takes it out of the table first; so nothing is deleted twice. What is left is freed without
    // being written to the page cache.
    for (const PendingElement &pending : qAsConst(m_pendingTable))
        delete pending.element;
    qDeleteAll(m_pageList);
}

// Answers that concern the proxy's own elements update its bookkeeping here; the other types are
// only passed on. The record is not deleted here.
void PPTProxy::procMessage(kodec::MsgType type, Context *record)
{
    using namespace notify;
    switch (type) {
    case kodec::GET_PPT_INFO_RES:
        passOn<PptStartLoad>(record);
        break;
    case kodec::GET_PENCIL_LIST_RES:
        passOn<GetPencilListRes>(record);
        break;
    case kodec::CHANGE_PPT_PAGE_RES:
        passOn<ChangePptPageRes>(record);
        break;
    case kodec::CHANGE_PPT_PAGE_BROADCAST:
        passOn<ChangePptPageBroadcast>(record);
        break;
    case kodec::PENCIL_RES:
        qDebug() << "BBBBB---PPTProxy::procMessage--kodec::PENCIL_RES";
        if (auto *answer = dynamic_cast<board_struct *>(record)) {
            // A clear drops the listed elements without saving them and sets the cursor to -1, so
            // neither undo nor redo can be asked. Elements still waiting for their answer stay in
            // the table.
            if (answer->type == ElementClear) {
                send<ClearRes>();
                send<RestorePptUi>();
                clearPageState();
            } else {
                // The answer's msg_no finds the waiting element, and an unknown number is ignored.
                // With 10 elements listed, an eleventh is appended, the oldest moves to the disk
                // cache and the cursor stands at 9. No notification is sent.
                confirmElement(answer);
            }
        }
        break;
    case kodec::PENCIL_BROADCAST:
        passOn<PencilBroadcast>(record);
        break;
    case kodec::GRANT_PRIVILEGE_BROADCAST:
        passOn<CoursewareGrantBroadcast>(record);
        break;
    // Granting and revoking share one notification and the type is not passed along, so a receiver
    // can tell them apart only by the record.
    case kodec::GRANT_PRIVILEGE_P2P:
    case kodec::REVOKE_PRIVILEGE_P2P:
        passOn<GrantUserId>(record);
        break;
    case kodec::REVOKE_PRIVILEGE_BROADCAST:
        passOn<CoursewareRevokeBroadcast>(record);
        break;
    case kodec::ADD_BOARD_PENCIL_RES:
        // Boards and courseware pages share one page list, told apart by its list key, so the
        // bookkeeping is the same as for PENCIL_RES and only the clear notification differs.
        if (auto *answer = dynamic_cast<board_struct *>(record)) {
            if (answer->type == ElementClear) {
                send<WhiteBoardClear>();
                send<RestorePptUi>();
                clearPageState();
            } else {
                confirmElement(answer);
            }
        }
        break;
    case kodec::ADD_BOARD_PENCIL_BORADCAST:
        passOn<AddBoardPencilBroadcast>(record);
        break;
    // The answer to a board change and the broadcast of one lead to the same notification.
    case kodec::CHANGE_BOARD_RES:
    case kodec::CHANGE_BOARD_BROADCAST:
        passOn<ChangeBoard>(record);
        break;
    case kodec::GET_BOARD_PENCIL_LIST_RES:
        passOn<GetBoardPencilListRes>(record);
        break;
    case kodec::QUERY_MEDIA_INFO_RES:
        passOn<MediaStartLoad>(record);
        break;
    case kodec::PPT_PENCIL_UNDO_RES:
    case kodec::BOARD_PENCIL_UNDO_RES:
        // The cursor moves before the notification goes out, so a receiver that asks canUndo gets
        // the new state. With three elements and the cursor at 2, an undo marks the element
        // revoked and moves the cursor to 1; at 0 it stays there and undo is switched off.
        if (auto *answer = dynamic_cast<undoredores_struct *>(record))
            applyUndo(answer->pencil_id);
        if (type == kodec::PPT_PENCIL_UNDO_RES)
            passOnOrNull<PptPencilUndoRes>(record);
        else
            passOnOrNull<BoardPencilUndoRes>(record);
        break;
    case kodec::PPT_PENCIL_REDO_RES:
    case kodec::BOARD_PENCIL_REDO_RES:
        // The reverse of the undo: with three elements a cursor at 1 moves to 2 and the undo count
        // drops by one. A cursor already on the last element switches redo off instead.
        if (auto *answer = dynamic_cast<undoredores_struct *>(record))
            applyRedo(answer->pencil_id);
        if (type == kodec::PPT_PENCIL_REDO_RES)
            passOnOrNull<PptPencilRedoRes>(record);
        else
            passOnOrNull<BoardPencilRedoRes>(record);
        break;
    case kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES:
        passOn<GetPptPageSteps>(record);
        break;
    case kodec::COURSEWARE_CONFIG_RES:
        passOn<InteractivePptStartLoad>(record);
        break;
    case kodec::COURSEWARE_EXERCISE_START_RES:
        passOn<InteractivePptStartExercise>(record);
        break;
    case kodec::COURSEWARE_EXERCISE_STOP_RES:
        passOn<InteractivePptStopExercise>(record);
        break;
    case kodec::GET_COURSEWARE_EXERCISE_STATUS_RES:
        passOn<InteractivePptExerciseStatus>(record);
        break;
    default:
        break;
    }
}

void PPTProxy::procLaserPen(QPoint point)
{
    // The body is the address of this call's own parameter, so a receiver that needs the point
    // later must copy it.
    notify::send<notify::ProcLaserPoint>(&point);
}

void PPTProxy::onSocketProxyResOrBoardcast(QString strWinId, kodec::MsgType msgtype, QString binaryBase64)
{
    // The payload stays in its Base64 form and is not parsed here; the message type and window id
    // travel beside it so that a receiver can match the answer.
    ToJsonTool envelope(QStringLiteral("socket_proxy_response"));
    envelope.setDataValue(QStringLiteral("protobuf"), binaryBase64);
    envelope.setDataValue(QStringLiteral("msg_type"), int(msgtype));
    envelope.setDataValue(QStringLiteral("window_id"), strWinId);
    QString text = envelope.getJsonStr();
    // The text is a local as well and is gone once this returns.
    notify::send<notify::InterPptQuestinStatic>(&text);
}
