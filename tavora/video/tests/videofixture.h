// The video tests' road: the classroom service with its RTC room started once per suite, the
// current room's record filled in as the partner reads it, the engine layer's log read from a
// mark, the relay's counters, and the frames a partner hands on.
#pragma once

#include "kxvideoframe.h"

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace videotest {

// The App ID the tests' RTC room admits; the fixture writes it into tavora.ini ("/agora/appid").
extern const char *const kAppId;

// The engine layer's log file (<app folder>/log/AgoraSDK.log) from the moment of construction on.
class LayerLog
{
public:
    LayerLog();
    // Every line written since, without its time stamp.
    QStringList lines() const;
    // Only the calls: the lines that begin with "api " or "param ".
    QStringList calls() const;
    // Waits until a line equal to `line` was written.
    bool waitFor(const QString &line, int timeoutMs = 10000) const;
    static QString path();

private:
    qint64 m_offset = 0;
};

class RoomTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static ClassroomService &service() { return *s_service; }

    // Fills in the current room's record: a lesson of this test's own and the user; the channel
    // the partner joins ("<live id>-communication").
    static QString enterAs(const QString &userId);
    // A simulated student broadcasting in the channel (video: a pattern name, #rrggbb or none;
    // audio: tone, silence or none).
    void addStudent(const QString &channel, uint uid, const QString &video = QStringLiteral("#ff0000"),
                    const QString &audio = QStringLiteral("tone"));

    QJsonObject control(const QString &cmd, QJsonObject args);
    std::map<uint, QJsonObject> members(const QString &channel);
    int counter(const QString &channel, uint uid, const QString &key);
    // Waits until the relay's counter of the member grew by a few packets.
    bool counterGrows(const QString &channel, uint uid, const QString &key, int timeoutMs = 10000);
    // Waits until the counter stood still for a second.
    bool counterSettles(const QString &channel, uint uid, const QString &key, int timeoutMs = 10000);

private:
    static std::unique_ptr<ClassroomService> s_service;
};

// The frames a partner's videoFrame hands on, per uid, taken on whatever thread they come.
class FrameCounter : public QObject
{
    Q_OBJECT

public:
    void take(const KXVideoFrame &frame, const QString &uid);
    int count(const QString &uid) const;
    KXVideoFrame last(const QString &uid) const;
    bool onGuiThreadOnly() const;
    bool offGuiThreadOnly() const;

private:
    mutable QMutex m_mutex;   // guards everything below
    QMap<QString, int> m_counts;
    QMap<QString, KXVideoFrame> m_last;
    int m_onGui = 0;
    int m_offGui = 0;
};

// The Y, U and V of a frame's centre pixel.
struct Yuv
{
    int y = 0, u = 0, v = 0;
};
Yuv centreOf(const KXVideoFrame &frame);
::testing::AssertionResult near(const Yuv &got, const Yuv &want, int tolerance = 16);

} // namespace videotest
