// The courseware proxy's element bookkeeping against the classroom service: the page list and its
// spill to the page cache, the undo cursor through real undo and redo answers, late confirmations,
// unsent elements and the page change's reset.
#include "ppttestsupport.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <whiteboard/pagecache.h>

#include <wirelink/device_struct.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QDir>

using ppttest::Seen;


class PptProxyBookkeeping : public ppttest::PptRoomTest
{
protected:
    // Asks for the id the next undo (or redo) concerns, sends it and waits for the answer.
    int undoOrRedo(const QString &pptId, bool redo)
    {
        const int id = proxy->getCurentPencilID(redo);
        const int from = recorder->seen.size();
        if (redo)
            proxy->broadPptRedoReq(pptId, 1, id, 0);
        else
            proxy->broadPptUndoReq(pptId, 1, id, 0);
        EXPECT_TRUE(recorder->waitFor(from + 1));
        return id;
    }
};

TEST_F(PptProxyBookkeeping, TheEleventhConfirmationSpillsTheOldest)
{
    for (int i = 0; i < 10; ++i)
        confirmStroke(QStringLiteral("spill-501"), 1);
    EXPECT_EQ(proxy->pageListSize(), 10);
    EXPECT_TRUE(cacheLines(QStringLiteral("spill-501-1-0")).isEmpty());
    confirmStroke(QStringLiteral("spill-501"), 1);
    EXPECT_EQ(proxy->pageListSize(), 10);
    EXPECT_EQ(proxy->undoCursor(), 9);
    EXPECT_EQ(cacheLines(QStringLiteral("spill-501-1-0")), QStringList{"1"});
    EXPECT_EQ(proxy->getCurentPencilID(false), 11);
}

TEST_F(PptProxyBookkeeping, ThreeUndosThenThreeRedosInOrder)
{
    const QString ppt = QStringLiteral("undo-501");
    for (int i = 0; i < 3; ++i)
        confirmStroke(ppt, 1);
    ASSERT_EQ(proxy->undoCursor(), 2);

    const struct
    {
        bool redo;
        int id;     // the pencil id asked for
        int cursor; // after the answer
        bool canUndo;
        bool canRedo;
    } steps[] = {
        {false, 3, 1, true, true}, {false, 2, 0, true, true}, {false, 1, 0, false, true},
        {true, 1, 1, true, true},  {true, 2, 2, true, true},  {true, 3, 2, true, false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << (s.redo ? "redo " : "undo ") << s.id);
        EXPECT_EQ(undoOrRedo(ppt, s.redo), s.id);
        EXPECT_EQ(proxy->undoCursor(), s.cursor);
        EXPECT_EQ(proxy->canUndo(), s.canUndo);
        EXPECT_EQ(proxy->canRedo(), s.canRedo);
    }
    // The service holds the same: nothing revoked after the redos.
    for (const QJsonValue &pen : control("pens", {{"ppt_id", ppt}, {"page_num", 1}}).value("pencils").toArray())
        EXPECT_FALSE(pen.toObject().value("is_revoked").toBool());
}

TEST_F(PptProxyBookkeeping, UndosUntilNoneIsLeft)
{
    const QString ppt = QStringLiteral("undo-all-501");
    for (int i = 0; i < 10; ++i)
        confirmStroke(ppt, 1);
    QList<int> asked;
    while (proxy->canUndo())
        asked << undoOrRedo(ppt, false);
    EXPECT_EQ(asked, (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(proxy->undoCursor(), 0);
    EXPECT_TRUE(proxy->canRedo());

    // An answer for an element the list does not hold still counts as a step back.
    confirmStroke(ppt, 1);
    confirmStroke(ppt, 1);
    ASSERT_EQ(proxy->undoCursor(), 1);
    push(kodec::PPT_PENCIL_UNDO_RES, {{"ppt_pencil_undo_res", QJsonObject{{"pencil_id", 999}}}});
    drain();
    EXPECT_EQ(proxy->undoCursor(), 0);
}

TEST_F(PptProxyBookkeeping, TheFirstConfirmationAfterAnUndoWritesTheWholeList)
{
    const QString ppt = QStringLiteral("after-undo-501");
    for (int i = 0; i < 3; ++i)
        confirmStroke(ppt, 1);
    undoOrRedo(ppt, false);
    EXPECT_TRUE(cacheLines(ppt + QStringLiteral("-1-0")).isEmpty());

    confirmStroke(ppt, 1);
    EXPECT_EQ(cacheLines(ppt + QStringLiteral("-1-0")), (QStringList{"1", "2", "3r"}));
    EXPECT_EQ(proxy->pageListSize(), 1);
    EXPECT_EQ(proxy->undoCursor(), 0);
    EXPECT_EQ(proxy->getCurentPencilID(false), 4);
    EXPECT_FALSE(proxy->canRedo());
}

TEST_F(PptProxyBookkeeping, ALateConfirmationGoesIntoItsOwnPagesFile)
{
    // Page 1 has one confirmed element; the next is still unconfirmed when a board element and
    // an element of page 2 go out.
    confirmStroke(QStringLiteral("late-501"), 1);
    control("stall", {{"on", true}});
    proxy->broadBoard(ppttest::stroke(QStringLiteral("late-501"), 1));
    proxy->broadWhiteBoard(5, ppttest::stroke(QStringLiteral("5"), 5));
    // The switch to the board wrote page 1's list.
    EXPECT_EQ(cacheLines(QStringLiteral("late-501-1-0")), QStringList{"1"});
    proxy->broadBoard(ppttest::stroke(QStringLiteral("late-501"), 2));
    EXPECT_EQ(proxy->listKey(), QStringLiteral("late-501-2-0"));
    EXPECT_EQ(proxy->pendingCount(), 3);
    control("stall", {{"on", false}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->pendingCount() == 0; }, 10000));

    EXPECT_EQ(cacheLines(QStringLiteral("late-501-1-0")), (QStringList{"1", "2"}));
    EXPECT_EQ(cacheLines(QStringLiteral("5")), QStringList{"1"});
    EXPECT_TRUE(cacheLines(QStringLiteral("late-501-2-0")).isEmpty());
    EXPECT_EQ(proxy->pageListSize(), 1);
    EXPECT_EQ(proxy->getCurentPencilID(false), 1);
}

TEST_F(PptProxyBookkeeping, APageChangeWritesItsRecordAndResetsTheListBeforeTheRequest)
{
    PptChangeInfo info;
    info.pptID = QStringLiteral("ppt-502");
    info.goPage = 6;
    info.goStep = 1;
    info.width = 1024;
    info.height = 768;
    info.pageCount = 8;
    info.pptName = QStringLiteral("Newton's laws");
    info.msgNo = QStringLiteral("turn-6");
    info.innerIndex = 0;
    info.pptType = 0;

    // Without a list key: the request alone, no cache file.
    int since = service().nextSeq();
    proxy->pptChange(info);
    ASSERT_EQ(waitRequests(kodec::CHANGE_PPT_PAGE_REQ, 1, since).size(), 1);
    EXPECT_TRUE(QDir(pagecache::cacheFolder()).entryList(QDir::Files).isEmpty());

    confirmStroke(QStringLiteral("chg-501"), 1);
    confirmStroke(QStringLiteral("chg-501"), 1);
    const qint64 mark = reportlog::mark();
    since = service().nextSeq();
    // Held back, so that what the proxy did before the request is all there is.
    control("stall", {{"on", true}});
    proxy->pptChange(info);
    EXPECT_EQ(proxy->pageListSize(), 0);
    EXPECT_EQ(proxy->undoCursor(), -1);
    EXPECT_FALSE(proxy->canUndo());
    EXPECT_EQ(cacheLines(QStringLiteral("chg-501-1-0")), (QStringList{"1", "2"}));
    control("stall", {{"on", false}});

    const QJsonArray sent = waitRequests(kodec::CHANGE_PPT_PAGE_REQ, 1, since);
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject request = sent.first().toObject();
    EXPECT_EQ(request.value("msg_no").toString(), QStringLiteral("turn-6"));
    const QJsonObject change = request.value("body").toObject().value("change_ppt_page").toObject();
    EXPECT_EQ(change.value("ppt_id").toString(), QStringLiteral("ppt-502"));
    EXPECT_EQ(change.value("page_num").toInt(), 6);
    EXPECT_EQ(change.value("original_width").toInt(), 1024);

    const QList<QJsonObject> records =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), QStringLiteral("PPTProxy::pptChange"));
    ASSERT_EQ(records.size(), 1);
    const QJsonObject content = records.first().value("content").toObject();
    EXPECT_EQ(content.value("pptID").toString(), QStringLiteral("ppt-502"));
    EXPECT_EQ(content.value("pptName").toString(), QStringLiteral("Newton's laws"));
    EXPECT_EQ(content.value("goPage").toInt(), 6);
    EXPECT_EQ(content.value("goStep").toInt(), 1);
    EXPECT_EQ(content.value("width").toInt(), 1024);
    EXPECT_EQ(content.value("height").toInt(), 768);
    EXPECT_EQ(content.value("pageCount").toInt(), 8);
    EXPECT_EQ(content.value("domSelector").toString(), QString());
}

// Run last in its own process: the connection goes away for good.
class PptProxyUnsent : public ppttest::PptRoomTest
{
};

namespace {

// Tells when it is deleted.
struct TrackedStroke : device_struct
{
    explicit TrackedStroke(bool *deleted)
        : m_deleted(deleted)
    {
    }
    ~TrackedStroke() override { *m_deleted = true; }
    bool *m_deleted;
};

} // namespace

TEST_F(PptProxyUnsent, AnElementThatCouldNotBeSentIsDeletedAtOnce)
{
    confirmStroke(QStringLiteral("unsent-501"), 1);
    control("listen", {{"on", false}});
    control("drop", {{"mode", "close"}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !link->isConnectWithLiveServer(); }, 10000));

    for (const bool board : {false, true}) {
        SCOPED_TRACE(board ? "board" : "page");
        bool deleted = false;
        auto *element = new TrackedStroke(&deleted);
        element->ppt_id = QStringLiteral("unsent-501");
        element->page_num = 1;
        if (board)
            proxy->broadWhiteBoard(2, element);
        else
            proxy->broadBoard(element);
        EXPECT_TRUE(deleted);
        EXPECT_EQ(proxy->pendingCount(), 0);
    }
    // The board's element started its own list; the page's confirmed one went to the cache.
    EXPECT_EQ(proxy->pageListSize(), 0);
    EXPECT_EQ(cacheLines(QStringLiteral("unsent-501-1-0")), QStringList{"1"});
}
