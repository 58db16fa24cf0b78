// The courseware proxy's requests: the page change, the forwarders, web-page frames and the screenshot upload.
#include "pptproxy.h"

#include <corekit/commonfileupload.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <wirelink/wirelink.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

// Records the request, resets the page list and then broadcasts the change through m_pClient.
// innerIndex, pptType and msgNo are sent but left out of the record, so the log does not show
// them.
void PPTProxy::pptChange(PptChangeInfo info)
{
    // logReport gets the keys and the values as two lists, matched here by position: nine keys,
    // nine values. A field added to one list needs its partner at the same place in the other.
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("pptID"), QStringLiteral("pptName"), QStringLiteral("goPage"),
         QStringLiteral("goStep"), QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("pageCount"),
         QStringLiteral("domSelector")},
        {QStringLiteral("PPTProxy::pptChange"), info.pptID, info.pptName, info.goPage, info.goStep, info.width,
         info.height, info.pageCount, info.domSelector},
        QStringLiteral("FLAG"));
    qDebug() << "qqq***********pptChange****pptID-" + info.pptID + "--nPptPageCounts--"
                    + QString::number(info.pageCount) + "--nCurrentPage--" + QString::number(info.goPage)
                    + "--nCurrentStep--" + QString::number(info.goStep);
    resetPageList();
    m_pClient->broadPptChange(info.pptID, info.goPage, info.goStep, info.width, info.height, info.pageCount,
                              info.pptName, info.innerIndex, info.pptType, info.msgNo, info.domSelector);
}

// Resets the page list before sending, like pptChange. Height comes before width here, the reverse
// of pptChange's order, and both are ints, so a swap would compile unnoticed.
void PPTProxy::broadSwitchWhiteBoard(int boardId, int height, int width)
{
    resetPageList();
    m_pClient->broadSwitchWhiteBoard(boardId, height, width);
}

// Goes out as a signal of the client, so the text reaches whatever is connected to
// sigSocketProxyRequest. With no client the text is dropped and the caller is not told.
void PPTProxy::sendSocketProxyRequest(QString text)
{
    if (m_pClient)
        emit m_pClient->sigSocketProxyRequest(text);
}

// From here down to the redo requests each function hands its arguments unchanged to the client's
// method of the same name. They keep no state and write no record; m_pClient must be set before
// the call.
void PPTProxy::broadLaserPen(QPoint point) { m_pClient->broadLaserPen(point); }
void PPTProxy::broadClearPens(QString coursewareId, int page, int innerIndex) { m_pClient->broadClearPens(coursewareId, page, innerIndex); }
void PPTProxy::broadClearWhiteBoardPens(int boardId) { m_pClient->broadClearWhiteBoardPens(boardId); }
void PPTProxy::broadGetPptInfo() { m_pClient->broadGetPptInfo(); }
void PPTProxy::broadGetMediaInfo() { m_pClient->broadGetMediaInfo(); }
void PPTProxy::broadGetInteractivePptInfo() { m_pClient->broadGetInteractivePptInfo(); }
void PPTProxy::broadPptImage(int page, QString coursewareId, int innerIndex) { m_pClient->broadPptImage(page, coursewareId, innerIndex); }
void PPTProxy::broadBoardImage(int boardId) { m_pClient->broadBoardImage(boardId); }
void PPTProxy::broadPptImageAdd(QString coursewareId, int page, int firstPencilId, int innerIndex)
{
    m_pClient->broadPptImageAdd(coursewareId, page, firstPencilId, innerIndex);
}
void PPTProxy::refreshWhiteBoardAdd(int boardId, int firstPencilId) { m_pClient->refreshWhiteBoardAdd(boardId, firstPencilId); }
void PPTProxy::setStudentGrant(grant_user_info user) { m_pClient->setStudentGrant(user); }
void PPTProxy::refreshFirstBoardImage() { m_pClient->refreshFirstBoardImage(); }
void PPTProxy::sendCoursewareExerciseStartReq(QString coursewareId, QString coursewareUrl, int questionCount,
                                              int onlineUserCount, QVector<coursewareQuestion> &questions, int page,
                                              int countdownSeconds, QString msgNo)
{
    m_pClient->sendCoursewareExerciseStartReq(coursewareId, coursewareUrl, questionCount, onlineUserCount, questions,
                                              page, countdownSeconds, msgNo);
}
void PPTProxy::sendCoursewareExerciseStopReq(QString exerciseId, QString msgNo) { m_pClient->sendCoursewareExerciseStopReq(exerciseId, msgNo); }
void PPTProxy::getCoursewareExerciseStatusReq(QString msgNo) { m_pClient->getCoursewareExerciseStatusReq(msgNo); }
void PPTProxy::getPPTPageStep(QString coursewareId, int page) { m_pClient->getPPTPageStep(coursewareId, page); }
void PPTProxy::broadPptUndoReq(QString coursewareId, int page, int pencilId, int innerIndex)
{
    m_pClient->broadPptUndoReq(coursewareId, page, pencilId, innerIndex);
}
void PPTProxy::broadPptRedoReq(QString coursewareId, int page, int pencilId, int innerIndex)
{
    m_pClient->broadPptRedoReq(coursewareId, page, pencilId, innerIndex);
}
void PPTProxy::broadWhiteBoardUndoReq(int boardId, int pencilId) { m_pClient->broadWhiteBoardUndoReq(boardId, pencilId); }
void PPTProxy::broadWhiteBoardRedoReq(int boardId, int pencilId) { m_pClient->broadWhiteBoardRedoReq(boardId, pencilId); }

// Takes the pixmap through a PNG file with a fresh UUID as its name, reads the bytes back, deletes
// the file and posts the bytes with a tag that onUploadFinished unpacks. A save, open or read that
// fails ends the call with no upload and no word to the caller.
void PPTProxy::uploadShotScreenImage(const QPixmap &pixmap, QString coursewareId, int page, bool isAutoScreen)
{
    // A PNG, as its name says: the assistant's side takes the type from the name.
    const QString path = totalcommon::applicationFolder() + QLatin1Char('/') + QUuid::createUuid().toString()
                         + QStringLiteral(".png");
    if (!pixmap.save(path, "PNG"))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return;
    // The bytes are in memory by now. Only the file's name is still needed, and QFileInfo takes
    // that from the path without the file being there.
    file.remove();

    // The three values travel apart, as a JSON array, so that an id holding "-" comes back whole;
    // the tag is text, as the upload's records show it.
    const QString tag =
        QString::fromUtf8(QJsonDocument(QJsonArray{coursewareId, page, isAutoScreen}).toJson(QJsonDocument::Compact));
    // The token is read through m_pJoinRoomInfo, so that must be set before a screenshot is sent.
    commonfileupload::post(m_pUploader, WireLink::client_serverIp, Mirrow::getInstance()->m_pJoinRoomInfo->token, bytes,
                           QFileInfo(path).fileName(), QVariant(tag));
}

// Sends the uploaded image's uri on when result.first is 0, the body could be read and the
// answer's code is 0. A code other than 0 is the one failure recorded here; the others return
// silently.
void PPTProxy::onUploadFinished(QVariant tag, QPair<int, int> result, QString body)
{
    if (result.first != 0)
        return;
    const commonfileupload::Answer answer = commonfileupload::readAnswer(body);
    if (!answer.read)
        return;
    if (answer.code != 0) {
        commonfileupload::logRefusal(QStringLiteral("PPTProxy::onUploadFinished"), answer.code);
        return;
    }
    // Undoes the tag of uploadShotScreenImage: ["c-7",3,true] gives courseware c-7, page 3 and
    // isAutoScreen true. Text that is no JSON array gives an empty one, which the size test then
    // stops.
    const QJsonArray values = QJsonDocument::fromJson(tag.toString().toUtf8()).array();
    if (values.size() != 3)
        return;
    m_pClient->sendShotScreenInfo(answer.uri, values.at(0).toString(), values.at(1).toInt(), values.at(2).toBool(), QString());
}
