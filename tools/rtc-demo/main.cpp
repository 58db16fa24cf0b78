// A window that joins the running classroom service's RTC channel of the lesson as audience, through
// the program's RTC partner, and shows every broadcaster's video and the own preview in video
// widgets. Unless told otherwise it has the service send the room's students (moving test
// patterns) into the channel first, and takes them out again when it ends.
//
//   ./scripts/run                              (in one terminal: the service and tavora)
//   build/bin/rtc-demo                         (in another: the run folder build/run is found beside build/bin)
//   build/bin/rtc-demo --screenshot /tmp/rtc-demo.png   (waits for the pictures, saves the window, quits)
#include "demowindow.h"
#include "qualitymonitor.h"
#include "servicecontrol.h"

#include "avideowidget.h"
#include "videopartneragora.h"

#include <corekit/totalcommon.h>
#include <mirrow/mirrow.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Gives 2, the exit code for a demo that couldn't begin; 1 stands for one that ran but ended
// badly, such as without its picture.
int fail(const QString &message)
{
    std::fprintf(stderr, "rtc-demo: %s\n", qPrintable(message));
    return 2;
}

} // namespace

// Finds the service, reads the room, sends in the missing students, shows the window and at the
// end takes those students out again. The early returns all come before the first student is sent,
// so they leave nothing to undo; from there on failures go through result, so that the last loop
// still runs.
int main(int argc, char **argv)
{
    // Qt takes this attribute into account only when it is set before the application object is
    // made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rtc-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Joins the lesson's RTC channel as audience and shows its video."));
    parser.addHelpOption();
    const QCommandLineOption runOption(QStringLiteral("run-dir"),
                                       QStringLiteral("The run folder of ./scripts/run (default: ../run beside the program)."),
                                       QStringLiteral("folder"));
    const QCommandLineOption serviceOption(QStringLiteral("service"),
                                           QStringLiteral("The service's control port (default: from the run folder's service log)."),
                                           QStringLiteral("host:port"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("The user id to join as (default 1002, the assistant)."),
                                        QStringLiteral("id"), QStringLiteral("1002"));
    const QCommandLineOption noStudentsOption(QStringLiteral("no-students"),
                                              QStringLiteral("Show only who broadcasts already; send no simulated students."));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window to <file> once every tile shows video, and quit."),
                                        QStringLiteral("file"));
    parser.addOptions({runOption, serviceOption, userOption, noStudentsOption, shotOption});
    // Ends the program by itself for --help and for an option it doesn't know.
    parser.process(app);

    // The run folder is the application folder: its tavora.ini holds the RTC App ID.
    const QString runDir = QDir(parser.isSet(runOption) ? parser.value(runOption)
                                                        : QCoreApplication::applicationDirPath() + QStringLiteral("/../run"))
                               .absolutePath();
    if (!QFileInfo::exists(runDir + QStringLiteral("/tavora.ini")))
        return fail(QStringLiteral("no tavora.ini in %1: start ./scripts/run first, or name the run folder with --run-dir").arg(runDir));
    totalcommon::setApplicationFolder(runDir);

    // A given --service wins; otherwise the address is looked up in the log, which may yield
    // nothing, hence the check for an empty one below.
    const QString address = parser.isSet(serviceOption)
                                ? parser.value(serviceOption)
                                : ServiceControl::addressFromLog(runDir + QStringLiteral("/classroom-service.log"));
    ServiceControl control;
    QString error;
    if (address.isEmpty())
        return fail(QStringLiteral("no service address: name it with --service"));
    if (!control.open(address, &error))
        return fail(error);
    // Both answers are needed: the room for its members and live_id, the status for the signal
    // port used next.
    const QJsonObject room = control.call(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    const QJsonObject rtc = control.call(QStringLiteral("rtc_status"));
    if (room.isEmpty() || !rtc.value(QStringLiteral("ok")).toBool())
        return fail(QStringLiteral("the service at %1 did not answer").arg(address));
    qputenv("TAVORA_RTC_ROOM", QStringLiteral("%1:%2")
                                   .arg(address.left(address.lastIndexOf(QLatin1Char(':'))))
                                   .arg(rtc.value(QStringLiteral("signal_port")).toInt())
                                   .toUtf8());

    // The user as the partner reads the current room.
    const QString userId = parser.value(userOption);
    JoinRoomInfo *record = Mirrow::getInstance()->m_pJoinRoomInfo;
    record->live_id = room.value(QStringLiteral("live_id")).toString();
    record->user_id = userId;
    // A live_id of 42 gives the channel 42-communication, the name used for every request to the
    // service below.
    const QString channel = record->live_id + QStringLiteral("-communication");
    QMap<uint, QString> names;
    QList<uint> students;
    const QJsonArray present = room.value(QStringLiteral("present")).toArray();
    for (const QJsonValue &value : room.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        // Read as a double because toInt() gives 0 for a uid above 2147483647, such as 3000000000,
        // while a double holds every 32-bit value exactly.
        const uint uid = static_cast<uint>(member.value(QStringLiteral("channel_user_id")).toDouble());
        names.insert(uid, member.value(QStringLiteral("nickname")).toString());
        if (member.value(QStringLiteral("user_id")).toString() == userId)
            record->nickname = member.value(QStringLiteral("nickname")).toString();
        // Students are the members of type 1 whose user_id is also in the room's present list;
        // both conditions have to hold.
        if (member.value(QStringLiteral("user_type")).toInt() == 1 && present.contains(member.value(QStringLiteral("user_id"))))
            students.append(uid);
    }

    // The students, sent by the service unless they broadcast already.
    QList<uint> added;
    if (!parser.isSet(noStudentsOption)) {
        // Asked once before the loop, so that a student already in the channel isn't joined a
        // second time.
        QSet<uint> inChannel;
        for (const QJsonValue &value :
             control.call(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel}}).value(QStringLiteral("members")).toArray())
            inChannel.insert(static_cast<uint>(value.toObject().value(QStringLiteral("uid")).toDouble()));
        for (uint uid : students) {
            if (inChannel.contains(uid))
                continue;
            // The uid goes as a double because QJsonValue has no constructor for unsigned numbers.
            const QJsonObject answer = control.call(
                QStringLiteral("rtc_join"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), static_cast<double>(uid)},
                                             {QStringLiteral("video"), QStringLiteral("ball")}, {QStringLiteral("audio"), QStringLiteral("silence")}});
            // A student the service refuses is left out of added, and the demo goes on without it.
            if (answer.value(QStringLiteral("ok")).toBool())
                added.append(uid);
        }
    }

    int result = 0;
    {
        DemoWindow window;
        // Has to be the first tile added, since addTile keeps the first in place and sorts only
        // those after it.
        window.addTile(userId, QStringLiteral("%1 (%2): own preview").arg(record->nickname.isEmpty() ? QStringLiteral("You") : record->nickname, userId));
        QString joinedText = QStringLiteral("Joining %1 as audience…").arg(channel);
        QString qualityText;
        // Reads both texts by reference, so the joining line and the quality line can each change
        // without the other being lost.
        auto showStatus = [&] { window.setStatus(joinedText + (qualityText.isEmpty() ? QString() : QStringLiteral("\n") + qualityText)); };
        showStatus();
        // Declared after the window and the texts its callback uses, so it is destroyed before
        // them.
        QualityMonitor monitor([&](const QString &text) {
            qualityText = text;
            showStatus();
        });

        // Declared after the window: released, no frame comes any more, before the window goes.
        VideoPartnerAgora partner;
        partner.init();
        // A direct connection runs the lambda on the thread that emits the frame, so frames don't
        // queue up in the GUI thread; route() takes its lock for this reason.
        QObject::connect(&partner, &VideoPartnerBase::videoFrame, &window,
                         [&window](const KXVideoFrame &frame, const QString &id) { window.route(frame, id); }, Qt::DirectConnection);
        // With the window as context and no direct connection, this runs in the window's thread,
        // the one where widgets may be made. A uid that isn't among the room's members gets a
        // plain "uid" caption.
        QObject::connect(&partner, &VideoPartnerAgora::firstAgoraRemoteVideoDecoded, &window, [&](uint uid, int, int, int) {
            window.addTile(QString::number(uid), names.contains(uid) ? QStringLiteral("%1 (%2)").arg(names.value(uid)).arg(uid)
                                                                       : QStringLiteral("uid %1").arg(uid));
        });
        QObject::connect(&partner, &VideoPartnerAgora::agoraUserOffline, &window,
                         [&](uint uid, int) { window.removeTile(QString::number(uid)); });
        // The signal carries the uid as an int, so a large one arrives negative; the cast brings
        // it back: -1294967296 becomes 3000000000.
        QObject::connect(&partner, &VideoPartnerBase::roomJoined, &window, [&](int uid) {
            joinedText = QStringLiteral("In %1 as audience, uid %2").arg(channel).arg(static_cast<uint>(uid));
            showStatus();
            // The preview runs while a view is bound: this window's.
            partner.setupLocalVideo(reinterpret_cast<void *>(window.winId()));
            partner.enablePreview(true);
        });
        window.show();
        // When the join isn't taken, result is 2 and the event loop is skipped, but release and
        // the students' leaving still take place.
        if (!partner.join())
            result = fail(QStringLiteral("the engine did not take the join"));

        if (result == 0 && parser.isSet(shotOption)) {
            // The own preview counts too, so the picture waits for it as well as for the students'
            // tiles.
            QStringList expected{userId};
            for (uint uid : students)
                expected.append(QString::number(uid));
            auto *poll = new QTimer(&window);
            QElapsedTimer waited;
            waited.start();
            // These three are captured by value because they end with the enclosing block, before
            // app.exec() fires the timer. The copy of waited keeps its start time.
            QObject::connect(poll, &QTimer::timeout, &window, [&, poll, expected, waited] {
                const bool complete = window.showsFrames(expected);
                // Until the tiles are complete or 30 s are over, the timer simply tries again
                // every 200 ms.
                if (!complete && waited.elapsed() < 30000)
                    return;
                poll->stop();
                // The picture is taken in this case too, to show which tiles are missing, but the
                // exit code becomes 1.
                if (!complete) {
                    std::fprintf(stderr, "rtc-demo: not every tile shows video after 30 s\n");
                    result = 1;
                }
                // A moment for the last repaints, then the window as the screen shows it.
                QTimer::singleShot(1000, &window, [&] {
                    // Cut out of a picture of the whole screen, window frame included, so anything
                    // lying over the window is in it as well.
                    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0).copy(window.frameGeometry());
                    // Without a format Qt goes by the file's suffix, so a name without a known one
                    // fails and gives 1.
                    if (!shot.save(parser.value(shotOption), nullptr, 0))
                        result = 1;
                    QApplication::quit();
                });
            });
            poll->start(200);
        }
        // quit() makes exec() return 0, so a 1 set while the picture was taken is kept.
        if (result == 0 && app.exec() != 0)
            result = 1;
        // Called while the window and the monitor still exist, as the partner's signals reach into
        // the window.
        partner.release();
    }
    // Runs after the window and the partner are gone, and also after a failed join. The answers
    // are not looked at, so a refused leave doesn't change the exit code.
    for (uint uid : added)
        control.call(QStringLiteral("rtc_leave"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), static_cast<double>(uid)}});
    return result;
}
