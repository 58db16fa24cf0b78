// The video tests' fixture.
#include "videofixture.h"

#include <testsupport/waituntil.h>

#include <corekit/corekit.h>
#include <corekit/totalcommon.h>
#include <mirrow/mirrow.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QThread>

#include <atomic>

namespace videotest {

// The header's extern declaration has to be seen first: a const pointer at namespace scope would
// otherwise be local to this file, and other tests could not link to it.
const char *const kAppId = "5a0c8e2f7b3d4196a8e1c2b3d4f5a6b7";

// Empty outside a running suite, so service() and the helpers that use it may be called only
// between SetUpTestSuite and TearDownTestSuite.
std::unique_ptr<ClassroomService> RoomTest::s_service;

// -- layer log -----------------------------------------------------------------------------------

QString LayerLog::path()
{
    return totalcommon::applicationFolder() + QStringLiteral("/log/AgoraSDK.log");
}

LayerLog::LayerLog()
{
    // The mark is the file's present size. If there is no file yet it is 0, and a file made later
    // is read from its start.
    QFile file(path());
    m_offset = file.exists() ? file.size() : 0;
}

QStringList LayerLog::lines() const
{
    // Opened anew on each call, so lines added since the last call are included; a file that
    // cannot be opened counts as having no lines.
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The mark counts bytes, so the file is read as bytes and decoded only after it is split into
    // lines.
    file.seek(m_offset);
    QStringList result;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const int stamp = line.indexOf(QStringLiteral("] "));
        // Keeps what follows the first "] ": "[12:00] api join" has it at 6, and mid(8) gives "api
        // join". Lines without a stamp are dropped, among them the empty piece after the last line
        // break.
        if (line.startsWith(QLatin1Char('[')) && stamp > 0)
            result.append(line.mid(stamp + 2));
    }
    return result;
}

QStringList LayerLog::calls() const
{
    QStringList result;
    for (const QString &line : lines()) {
        if (line.startsWith(QStringLiteral("api ")) || line.startsWith(QStringLiteral("param ")))
            result.append(line);
    }
    return result;
}

bool LayerLog::waitFor(const QString &line, int timeoutMs) const
{
    // The whole line must be equal, not just a part of it. A line written between the mark and
    // this call counts, so the wait may end at once.
    return testsupport::waitUntil([&] { return lines().contains(line); }, timeoutMs);
}

// -- room ----------------------------------------------------------------------------------------

void RoomTest::SetUpTestSuite()
{
    s_service = std::make_unique<ClassroomService>();
    QString error;
    ASSERT_TRUE(s_service->start(&error, {QStringLiteral("--rtc-app-id"), QString::fromLatin1(kAppId)}))
        << error.toStdString();
    // Has to follow the start, as the port is asked of the running service.
    qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(s_service->rtcPort()));
    // The same id as the service was started with; the two have to agree for the room to admit the
    // tests.
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString::fromLatin1(kAppId));
}

void RoomTest::TearDownTestSuite()
{
    s_service.reset();
}

QString RoomTest::enterAs(const QString &userId)
{
    // Short enough for a channel name (64 characters at most) with its suffix.
    static std::atomic<int> next{1};
    // The counter runs on for the whole process, so each call names a new channel, such as
    // "live-1-communication". Members left over from an earlier test in the shared service
    // therefore do not appear in it.
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    room->live_id = QStringLiteral("live-%1").arg(next++);
    room->user_id = userId;
    return room->live_id + QStringLiteral("-communication");
}

void RoomTest::addStudent(const QString &channel, uint uid, const QString &video, const QString &audio)
{
    // The uid is sent as an int, so the tests' uids have to fit into one.
    control(QStringLiteral("rtc_join"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), static_cast<int>(uid)},
                                         {QStringLiteral("video"), video}, {QStringLiteral("audio"), audio}});
}

QJsonObject RoomTest::control(const QString &cmd, QJsonObject args)
{
    const QJsonObject answer = s_service->call(cmd, args);
    // A refused command is recorded as a failure, but the test goes on and the caller still gets
    // the answer.
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

std::map<uint, QJsonObject> RoomTest::members(const QString &channel)
{
    std::map<uint, QJsonObject> result;
    const QJsonObject answer = control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel}});
    for (const QJsonValue &value : answer.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        // Read as a double because a uid may be larger than an int, for which toInt would give 0;
        // a double holds every 32-bit value exactly.
        result[static_cast<uint>(member.value(QStringLiteral("uid")).toDouble())] = member;
    }
    return result;
}

int RoomTest::counter(const QString &channel, uint uid, const QString &key)
{
    const auto all = members(channel);
    const auto found = all.find(uid);
    // -1 means the member is not in the channel; a member without this counter gives 0.
    return found == all.end() ? -1 : found->second.value(QStringLiteral("counters")).toObject().value(key).toInt();
}

bool RoomTest::counterGrows(const QString &channel, uint uid, const QString &key, int timeoutMs)
{
    const int start = counter(channel, uid, key);
    QElapsedTimer asked;
    asked.start();
    return testsupport::waitUntil([&] {
        // Asks the service at most once in 100 ms, however often the wait polls.
        if (asked.elapsed() < 100)
            return false;
        asked.restart();
        // Needs at least four more than at the start: from 10 it waits for 14. A member not there
        // yet starts at -1, so 3 is enough.
        return counter(channel, uid, key) > start + 3;
    }, timeoutMs);
}

bool RoomTest::counterSettles(const QString &channel, uint uid, const QString &key, int timeoutMs)
{
    // No value counter() gives for an absent member, which is -1, so even that first reading
    // counts as a change and starts the still time afresh.
    int last = -2;
    QElapsedTimer still;
    QElapsedTimer asked;
    still.start();
    asked.start();
    return testsupport::waitUntil([&] {
        if (asked.elapsed() < 100)
            return false;
        asked.restart();
        const int now = counter(channel, uid, key);
        if (now != last) {
            last = now;
            still.restart();
            return false;
        }
        // An absent member reads -1 each time and so settles too. The timeout must leave room for
        // this second on top of the first reading.
        return still.elapsed() >= 1000;
    }, timeoutMs);
}

// -- frames --------------------------------------------------------------------------------------

void FrameCounter::take(const KXVideoFrame &frame, const QString &uid)
{
    // Found out on the calling thread itself, as the signal's connection decides where this runs.
    const bool gui = QThread::currentThread() == QCoreApplication::instance()->thread();
    QMutexLocker lock(&m_mutex);
    ++m_counts[uid];
    m_last[uid] = frame;
    ++(gui ? m_onGui : m_offGui);
}

int FrameCounter::count(const QString &uid) const
{
    QMutexLocker lock(&m_mutex);
    // A uid without frames gives 0 and is not added to the map.
    return m_counts.value(uid);
}

KXVideoFrame FrameCounter::last(const QString &uid) const
{
    QMutexLocker lock(&m_mutex);
    return m_last.value(uid);
}

bool FrameCounter::onGuiThreadOnly() const
{
    QMutexLocker lock(&m_mutex);
    // Also true before the first frame, so it proves something only together with a count. The
    // same holds for offGuiThreadOnly.
    return m_offGui == 0;
}

bool FrameCounter::offGuiThreadOnly() const
{
    QMutexLocker lock(&m_mutex);
    return m_onGui == 0;
}

Yuv centreOf(const KXVideoFrame &frame)
{
    // No byte of a plane can be -1, so an empty frame stays distinct from any real pixel.
    if (frame.isEmpty())
        return {-1, -1, -1};
    const int x = frame.width() / 2;
    const int y = frame.height() / 2;
    // The U and V planes have half the width and height: in a 320 by 180 frame the centre is
    // column 160, row 90 in Y, and column 80, row 45 in the others. Rows are stepped by stride,
    // which may be larger than the width.
    return {frame.buffer(0)[y * frame.stride(0) + x], frame.buffer(1)[(y / 2) * frame.stride(1) + x / 2],
            frame.buffer(2)[(y / 2) * frame.stride(2) + x / 2]};
}

::testing::AssertionResult near(const Yuv &got, const Yuv &want, int tolerance)
{
    // Each channel is judged on its own and the limit is included: with 16, a wanted 81 accepts 97
    // but not 98.
    if (std::abs(got.y - want.y) <= tolerance && std::abs(got.u - want.u) <= tolerance &&
        std::abs(got.v - want.v) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "YUV " << got.y << "," << got.u << "," << got.v << " is not near "
                                         << want.y << "," << want.u << "," << want.v;
}

} // namespace videotest
