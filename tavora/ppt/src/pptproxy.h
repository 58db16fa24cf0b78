// The courseware feature's proxy: the whiteboard and page traffic of the class in both directions.
#pragma once

#include "pptchangeinfo.h"

#include <pulsekit/proxy.h>

#include <wirelink/coursewareinfo.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/ilaserprocesser.h>
#include <wirelink/imessageprocesser.h>

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVector>

class HTTPSRequest;
class WireLink;
struct board_struct;
struct device_struct;
struct text_struct;

// Turns the courseware family's results into notifications and sends what the teaching area
// draws, turns and asks. It owns every element handed to broadBoard or broadWhiteBoard: an
// element waits under its request's message number for the pencil id, then lives in the page
// list of its page (the newest 10 confirmed ones, for undo and redo), and goes to the page cache
// on disk when it leaves the list. GUI thread only.
class PPTProxy : public QObject, public Proxy, public IMessageProcesser, public ILaserProcesser
{
    Q_OBJECT

public:
    PPTProxy();
    ~PPTProxy() override;

    void procMessage(kodec::MsgType type, Context *record) override;
    void procLaserPen(QPoint point) override;

    // Elements of a courseware page (addressed by their ppt_id, page_num and inner_index) and of
    // a board; the proxy owns them from here on.
    void broadBoard(device_struct *element);
    void broadBoard(text_struct *element);
    void broadWhiteBoard(int boardId, device_struct *element);
    void broadWhiteBoard(int boardId, text_struct *element);

    // The undo cursor: whether an undo or redo may be asked, and the pencil id it concerns (-1: none).
    bool canUndo() const;
    bool canRedo() const;
    int getCurentPencilID(bool forRedo);
    // Marks the newest element of the page list with that pencil id undone (or not).
    void modifyPencils(int pencilId, bool bUndo);
    // The page list's life: written to the page cache and emptied, with the undo history.
    void resetPageList();
    void savePageListToCache(QString listKey);
    void clearPageList();

    void pptChange(PptChangeInfo info);
    // Uploads the picture to the service's common files and then tells the assistant where it is.
    void uploadShotScreenImage(const QPixmap &pixmap, QString coursewareId, int page, bool isAutoScreen);
    // A request frame a web page built, as Base64 text.
    void sendSocketProxyRequest(QString text);

    void broadSwitchWhiteBoard(int boardId, int height, int width);
    void broadLaserPen(QPoint point);
    void broadClearPens(QString coursewareId, int page, int innerIndex);
    void broadClearWhiteBoardPens(int boardId);
    void broadGetPptInfo();
    void broadGetMediaInfo();
    void broadGetInteractivePptInfo();
    void broadPptImage(int page, QString coursewareId, int innerIndex);
    void broadBoardImage(int boardId);
    void broadPptImageAdd(QString coursewareId, int page, int firstPencilId, int innerIndex);
    void refreshWhiteBoardAdd(int boardId, int firstPencilId);
    void setStudentGrant(grant_user_info user);
    void refreshFirstBoardImage();
    void sendCoursewareExerciseStartReq(QString coursewareId, QString coursewareUrl, int questionCount,
                                        int onlineUserCount, QVector<coursewareQuestion> &questions, int page,
                                        int countdownSeconds, QString msgNo);
    void sendCoursewareExerciseStopReq(QString exerciseId, QString msgNo);
    void getCoursewareExerciseStatusReq(QString msgNo);
    void getPPTPageStep(QString coursewareId, int page);
    void broadPptUndoReq(QString coursewareId, int page, int pencilId, int innerIndex);
    void broadPptRedoReq(QString coursewareId, int page, int pencilId, int innerIndex);
    void broadWhiteBoardUndoReq(int boardId, int pencilId);
    void broadWhiteBoardRedoReq(int boardId, int pencilId);

    // For the tests and the mediator's checks: what the bookkeeping holds now.
    int undoCursor() const { return m_nUndoCursor; }
    int pageListSize() const { return m_pageList.size(); }
    int pendingCount() const { return m_pendingTable.size(); }
    QString listKey() const { return m_strListKey; }

public slots:
    void onSocketProxyResOrBoardcast(QString strWinId, kodec::MsgType msgtype, QString binaryBase64);

private:
    // Sending an element: a new page's list starts, the redo history ends, then the request.
    void startElement(const QString &listKey);
    void keepPending(const QString &msgNo, board_struct *element);
    // The page cache's key of a list key: "pptImage-<live id>-<list key>".
    static QString cacheKeyOf(const QString &listKey);
    // The answers: an element confirmed with its pencil id, a clear, an undo, a redo.
    void confirmElement(const board_struct *answer);
    void clearPageState();
    void applyUndo(int pencilId);
    void applyRedo(int pencilId);
    void onUploadFinished(QVariant tag, QPair<int, int> result, QString body);

    WireLink *m_pClient;
    HTTPSRequest *m_pUploader;
    // An element sent and not yet confirmed, with the list key of its own page.
    struct PendingElement
    {
        board_struct *element = nullptr;
        QString listKey;
    };

    // By the request's message number; kept until an answer comes.
    QMap<QString, PendingElement> m_pendingTable;
    QString m_strListKey;
    int m_nUndoCursor = -1;
    QVector<board_struct *> m_pageList; // oldest first
    bool m_bCanUndo = false;
    bool m_bCanRedo = false;
    bool m_bUndoRedoSeen = false;
    int m_nUndoCount = 0;
    int m_nBoardId = 0;
};
