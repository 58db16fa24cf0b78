// The built rtc-demo against a classroom service of the test's own, in a run folder of its own: it
// shows every student and its own preview, saves its picture and takes the students out again.
#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

// Runs the built demo as a separate process against a service started here, then judges it from
// outside: by its exit code, by the picture it saved and by what the service recorded. The service
// must be up first, since its port and its room's live id go into the demo's arguments and the
// channel name. The ASSERT checks end the test where later steps could not work, while the EXPECT
// checks let the remaining ones run.
TEST(RtcDemo, ShowsTheStudentsAndTakesThemOutAgain)
{
    ClassroomService service;
    QString error;
    const QString appId = QStringLiteral("9c1d2e3f4a5b6c7d8e9fa0b1c2d3e4f5");
    ASSERT_TRUE(service.start(&error, {QStringLiteral("--rtc-app-id"), appId})) << error.toStdString();
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    QFile ini(run.filePath(QStringLiteral("tavora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[msn]\ndomain=127.0.0.1\n[agora]\nappid=" + appId.toLatin1() + "\n");
    // Closing writes out the buffered text, so the demo finds the complete file when it starts.
    ini.close();

    const QString live =
        service.call(QStringLiteral("room")).value(QStringLiteral("room")).toObject().value(QStringLiteral("live_id")).toString();
    const QString channel = live + QStringLiteral("-communication");
    const QString shot = run.filePath(QStringLiteral("shot.png"));
    QProcess demo;
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.start(qEnvironmentVariable("TAVORA_BIN_DIR") + QStringLiteral("/rtc-demo"),
               {QStringLiteral("--run-dir"), run.path(), QStringLiteral("--service"),
                QStringLiteral("127.0.0.1:%1").arg(service.controlPort()), QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(demo.waitForStarted(10000));
    // The demo gives up after 30 s without every picture; this deadline is the test's own.
    ASSERT_TRUE(demo.waitForFinished(120000));
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0) << "every tile showed video";

    const QImage picture(shot);
    EXPECT_FALSE(picture.isNull());
    // Three tiles of 320 pixels make 960, the least width accepted; a picture that failed to load
    // has width 0 and fails here too.
    EXPECT_GE(picture.width(), 3 * 320) << "a row of three tiles at least";
    const QString gallery = qEnvironmentVariable("TAVORA_GALLERY_DIR", QDir::current().filePath(QStringLiteral("gallery")));
    QDir().mkpath(gallery);
    // QFile::copy does not overwrite, so a picture from an earlier run would otherwise stay in the
    // gallery.
    QFile::remove(gallery + QStringLiteral("/rtc-demo.png"));
    QFile::copy(shot, gallery + QStringLiteral("/rtc-demo.png"));
    // Asked only after the process has ended, so an empty list shows that no member was left
    // behind in the channel.
    EXPECT_TRUE(service.call(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel}})
                    .value(QStringLiteral("members"))
                    .toArray()
                    .isEmpty())
        << "the students it sent are gone with it";
    // The members are gone by now, so the joins are counted from the service's events. The
    // simulated filter keeps the demo's own join out of the four.
    const QJsonArray joined = service.events({{QStringLiteral("event"), QStringLiteral("rtc_join")},
                                              {QStringLiteral("channel"), channel}, {QStringLiteral("simulated"), true}});
    EXPECT_EQ(joined.size(), 4) << "the room's four students";
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("rtc_join")}, {QStringLiteral("channel"), channel},
                              {QStringLiteral("uid"), 1002}, {QStringLiteral("role"), 2}})
                  .size(),
              1)
        << "the demo itself, as audience";
}
