/*
 * Runs the courseware proxy against the suite's service and notes what it tells the rest of the
 * program. The recorder listens for a fixed list of notification names and turns each body into a
 * small JSON object, so tests compare plain values. Each test gets a new proxy and recorder over
 * an emptied page cache; a check marks the recorder's length, acts, and compares what came after
 * the mark. The stroke helpers hand an element to the proxy and watch its pending count rise and
 * fall back, and the cache reader shows which pencils a page file then holds.
 */
#include "ppttestsupport.h"

#include "pagecacheline.h"

#include <app/notify.h>
#include <ppt/pptnotifications.h>
#include <whiteboard/pagecache.h>

#include <testsupport/waituntil.h>

#include <pulsekit/facade.h>

#include <wirelink/device_struct.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QDir>
#include <QFile>

namespace ppttest {

namespace {

// Keeps only the fields that place an element, so an expected pencil broadcast need not spell out
// points, colour or size. The pointer must not be null; describe() checks it first.
QJsonObject element(const board_struct *e)
{
    return {{"type", e->type}, {"pencil_id", e->pencil_id}, {"ppt_id", e->ppt_id}, {"page_num", e->page_num}};
}

// Tries one body type after another and answers for the first that fits. The keys chosen here are
// what tests write in their expected lists, so renaming one changes every expectation that uses
// it.
QJsonObject describe(const INotification *n)
{
    using namespace notify;
    if (auto *b = bodyOf<PptStartLoad>(n))
        return {{"current_id", b->current_id}, {"ppts", b->ppts.size()}};
    // A braced list in a range-for needs one element type, so notifications can share a loop only
    // while their bodies are of the same type. The entry that does not fit is null and is skipped.
    for (auto *b : {bodyOf<GetPencilListRes>(n), bodyOf<GetBoardPencilListRes>(n)}) {
        if (b)
            return {{"pens", b->pens.size()}};
    }
    // The message number travels in the body's extra field and is noted as "msg_no", as it is for
    // the exercises below.
    for (auto *b : {bodyOf<ChangePptPageRes>(n), bodyOf<ChangePptPageBroadcast>(n)}) {
        if (b)
            return {{"ppt_id", b->ppt_id}, {"page_num", b->page_num}, {"msg_no", b->extra}};
    }
    for (auto *b : {bodyOf<PencilBroadcast>(n), bodyOf<AddBoardPencilBroadcast>(n)}) {
        if (b)
            return element(b);
    }
    // For a grant or a revoke the user's id is in the body's msg field.
    for (auto *b : {bodyOf<CoursewareGrantBroadcast>(n), bodyOf<CoursewareRevokeBroadcast>(n)}) {
        if (b)
            return {{"user_id", b->msg}, {"code", b->code}};
    }
    if (auto *b = bodyOf<GrantUserId>(n))
        return {{"granted", b->granted}, {"type", int(b->type)}};
    if (auto *b = bodyOf<ChangeBoard>(n))
        return {{"board_id", b->board_id}};
    if (auto *b = bodyOf<MediaStartLoad>(n))
        return {{"videos", b->videos.size()}};
    for (auto *b : {bodyOf<PptPencilUndoRes>(n), bodyOf<PptPencilRedoRes>(n), bodyOf<BoardPencilUndoRes>(n),
                    bodyOf<BoardPencilRedoRes>(n)}) {
        if (b)
            return {{"pencil_id", b->pencil_id}};
    }
    if (auto *b = bodyOf<GetPptPageSteps>(n))
        return {{"ppt_id", b->ppt_id}, {"page_num", b->page_num}, {"step", b->step}};
    if (auto *b = bodyOf<InteractivePptStartLoad>(n))
        return {{"coursewares", b->coursewares.size()}};
    for (auto *b : {bodyOf<InteractivePptStartExercise>(n), bodyOf<InteractivePptStopExercise>(n)}) {
        if (b)
            return {{"exercise_id", b->courseware_exercise_id}, {"msg_no", b->extra}};
    }
    if (auto *b = bodyOf<InteractivePptExerciseStatus>(n))
        return {{"msg_no", b->extra}, {"exercises", b->exercises.size()}};
    if (auto *b = bodyOf<ProcLaserPoint>(n))
        return {{"x", b->x()}, {"y", b->y()}};
    if (auto *b = bodyOf<InterPptQuestinStatic>(n))
        return {{"text", *b}};
    // ClearRes, WhiteBoardClear and RestorePptUi end here: they are noted by name with an empty
    // object, so their arrival and order still count in a comparison.
    return {};
}

// The names the recorder is given, built once. A new notification needs its name here to be noted,
// and a branch in describe() if its body matters.
const QStringList &pptNames()
{
    using namespace notify;
    static const QStringList names{
        nameOf<PptStartLoad>(), nameOf<MediaStartLoad>(), nameOf<InteractivePptStartLoad>(), nameOf<ChangePptPageRes>(),
        nameOf<ChangePptPageBroadcast>(), nameOf<GetPptPageSteps>(), nameOf<ChangeBoard>(), nameOf<GetPencilListRes>(),
        nameOf<GetBoardPencilListRes>(), nameOf<PencilBroadcast>(), nameOf<AddBoardPencilBroadcast>(), nameOf<ClearRes>(),
        nameOf<WhiteBoardClear>(), nameOf<RestorePptUi>(), nameOf<PptPencilUndoRes>(), nameOf<PptPencilRedoRes>(),
        nameOf<BoardPencilUndoRes>(), nameOf<BoardPencilRedoRes>(), nameOf<CoursewareGrantBroadcast>(),
        nameOf<CoursewareRevokeBroadcast>(), nameOf<GrantUserId>(), nameOf<InteractivePptStartExercise>(),
        nameOf<InteractivePptStopExercise>(), nameOf<InteractivePptExerciseStatus>(), nameOf<ProcLaserPoint>(),
        nameOf<InterPptQuestinStatic>()};
    return names;
}

} // namespace

PptRecorder::PptRecorder()
    : DescribingRecorder(QStringLiteral("PptRecorder"), pptNames(), describe)
{
}

// Counts everything noted since the recorder was made, so a caller interested in one action adds
// its own starting length. More than count also ends the wait; an exact number has to be checked
// afterwards.
bool PptRecorder::waitFor(int count, int timeoutMs) const
{
    return testsupport::waitUntil([&] { return seen.size() >= count; }, timeoutMs);
}

void PptRoomTest::SetUp()
{
    ASSERT_TRUE(link);
    // Emptied before the proxy exists, so strokes cached by an earlier test cannot show up in this
    // one.
    QDir(pagecache::cacheFolder()).removeRecursively();
    proxy = std::make_unique<PPTProxy>();
    recorder = std::make_unique<PptRecorder>();
}

void PptRoomTest::TearDown()
{
    if (link->isConnectWithLiveServer())
        drain();
    // The proxy goes first, while the recorder is still there to take anything it sends on its way
    // out.
    proxy.reset();
    recorder.reset();
}

// The type and message are inserted after the extras and so replace entries of the same name in
// them. An empty message is left out altogether, not sent as an empty object.
QJsonObject PptRoomTest::push(int type, const QJsonObject &message, const QJsonObject &extra)
{
    QJsonObject args = extra;
    args.insert(QStringLiteral("msg_type"), type);
    if (!message.isEmpty())
        args.insert(QStringLiteral("message"), message);
    return control(QStringLiteral("push"), args);
}

QJsonArray PptRoomTest::waitRequests(int type, int count, int since)
{
    return service().waitEvents({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), type}},
                                 count, since);
}

// With 4 notifications already seen and 2 expected, it waits until there are 6 and compares from
// index 4 on.
void PptRoomTest::expectFrom(const char *what, const std::function<void()> &act, const QList<Seen> &expected)
{
    const int from = recorder->seen.size();
    act();
    // With nothing expected there is nothing to wait for; the drain below alone gives an unwanted
    // notification its chance to arrive.
    if (!expected.isEmpty()) {
        EXPECT_TRUE(recorder->waitFor(from + expected.size())) << what;
    }
    // Drained even after the expected number is reached, so that a surplus notification is in the
    // list and fails the comparison.
    drain();
    EXPECT_EQ(recorder->seen.mid(from), expected) << what;
}

// The element is made with new and returned raw. The helpers below hand it to the proxy and do not
// touch it afterwards.
device_struct *stroke(const QString &pptId, int page, int innerIndex)
{
    auto *e = new device_struct;
    e->type = ElementPencil;
    e->ppt_id = pptId;
    e->page_num = page;
    e->inner_index = innerIndex;
    // The same 1280 x 720 that cacheLines() passes when it reads a stroke back.
    e->width = 1280;
    e->height = 720;
    e->color = Qt::red;
    e->line_width = 4;
    e->points = {{100, 100, 4, 1}, {300, 200, 4, 2}};
    return e;
}

// From 2 pending strokes the count must be 3 as soon as the proxy is called and 2 again within ten
// seconds. The wait looks for exactly the earlier number, so no other stroke should be under way.
// A failed ASSERT leaves only this helper, not the test that called it.
void PptRoomTest::confirmStroke(const QString &pptId, int page, int innerIndex)
{
    const int pending = proxy->pendingCount();
    proxy->broadBoard(stroke(pptId, page, innerIndex));
    ASSERT_EQ(proxy->pendingCount(), pending + 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->pendingCount() == pending; }, 10000)) << "no confirmation";
}

void PptRoomTest::confirmBoardStroke(int boardId)
{
    const int pending = proxy->pendingCount();
    // A board's stroke carries the board id twice: for board 3 the ppt_id is "3" and the page
    // number 3.
    device_struct *e = stroke(QString::number(boardId), boardId);
    proxy->broadWhiteBoard(boardId, e);
    ASSERT_EQ(proxy->pendingCount(), pending + 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->pendingCount() == pending; }, 10000)) << "no confirmation";
}

QStringList PptRoomTest::cacheLines(const QString &listKey) const
{
    QFile file(pagecache::cacheFilePath(QStringLiteral("pptImage-live-20481-") + listKey));
    QStringList out;
    // A page without a file gives an empty list, the same as a file without lines.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Splitting after a final line break leaves an empty last piece, which is no stroke.
        if (line.isEmpty())
            continue;
        const std::unique_ptr<board_struct> e = pagecache::penFromCacheLine(line, 1280, 720);
        // An unreadable line becomes "?" instead of being dropped, so the other entries keep their
        // positions.
        out << (e ? QString::number(e->pencil_id) + (e->is_revoked ? QStringLiteral("r") : QString()) : QStringLiteral("?"));
    }
    return out;
}

} // namespace ppttest
