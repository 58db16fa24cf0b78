// The players' shared test helpers.
#include "playertestsupport.h"

#include <player/audioplaywidet.h>
#include <player/kxwebengineview.h>

#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <testsupport/enginepage.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

QString PlayerWindowProbe::timeText(const AudioPlayWidet &window)
{
    return window.m_strTimeText;
}

namespace playertest {

// The old user type is read in the initializer list, before the body overwrites it. Nested objects
// therefore work: a student scope inside a teacher scope gives the teacher back when it ends.
Role::Role(int userType)
    : m_saved(Mirrow::getInstance()->m_pJoinRoomInfo->user_type)
{
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = userType;
}

Role::~Role()
{
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = m_saved;
}

QString mediaValue(QWidget *window, const QString &element, const QString &expression)
{
    // String() turns the result into text, so the callers compare with "true" or "0". With "audio"
    // and "paused" the page evaluates String(document.querySelector('audio').paused).
    return enginepage::evaluate(window->findChild<KxWebEngineView *>(),
                                QStringLiteral("String(document.querySelector('%1').%2)").arg(element, expression));
}

bool clickChild(QWidget *window, const QString &name)
{
    QWidget *target = window->findChild<QWidget *>(name);
    if (!target)
        return false;
    widgetprobe::click(target, target->rect().center());
    return true;
}

QList<QJsonObject> records(qint64 mark, const QString &category, const QString &function, int count, int timeoutMs)
{
    QList<QJsonObject> found;
    // The outcome of the wait is dropped on purpose: when the time is up, `found` holds the last
    // reading, possibly too short, so callers check its size.
    testsupport::waitUntil(
        [&] {
            found = reportlog::withFunction(reportlog::since(mark, category), function);
            return found.size() >= count;
        },
        timeoutMs);
    return found;
}

QString sampleMedia(const QString &name)
{
    return QStringLiteral(TAVORA_SAMPLE_MEDIA_DIR "/") + name;
}

QString sampleMediaUrl(const QString &name)
{
    return QUrl::fromLocalFile(sampleMedia(name)).toString(QUrl::FullyEncoded);
}

namespace {

QByteArray typeOf(const QString &file)
{
    // The ending decides; a name that is neither a playlist nor an .mp4 is served as a media
    // segment.
    if (file.endsWith(QLatin1String(".m3u8")))
        return "application/vnd.apple.mpegurl";
    if (file.endsWith(QLatin1String(".mp4")))
        return "video/mp4";
    return "video/iso.segment";
}

} // namespace

bool routeSampleStream(LocalHttpServer &server, const QString &streamPath)
{
    const QDir hls(sampleMedia(QStringLiteral("hls")));
    QDirIterator files(hls.path(), QDir::Files, QDirIterator::Subdirectories);
    int routed = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        LocalHttpServer::Reply reply;
        reply.body = file.readAll();
        reply.contentType = typeOf(file.fileName());
        // The route is registered in its encoded form, with the file's path relative to the hls
        // folder, so subfolders keep their place under streamPath.
        server.route(encodedStreamPath(streamPath, hls.relativeFilePath(file.fileName())), reply);
        ++routed;
    }
    // A missing or empty folder routes nothing and gives false.
    return routed > 0;
}

QString encodedStreamPath(const QString &streamPath, const QString &file)
{
    // The scheme and the host "h" only make the text a complete URL and are removed again: "/a b"
    // with "x.mp4" gives "/a%20b/x.mp4".
    return QString::fromLatin1(QUrl(QStringLiteral("http://h") + streamPath + QLatin1Char('/') + file)
                                   .toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
}

MainWindow::MainWindow(QSize size)
    : m_window(std::make_unique<widgetprobe::Window>(size))
{
    DataSingleton::Instance()->m_pTopWidget = m_window.get();
}

MainWindow::~MainWindow()
{
    // Runs before m_window is destroyed, so the singleton does not keep a pointer to a dead
    // window.
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

QString probeScript(int id, const QString &expression)
{
    // The pieces are joined with +, not arg(), so a "%1" inside the expression stays as written.
    // An expression that throws still answers, with a text starting "error: ".
    return QStringLiteral("__tavoraNative.sendMsg2Native(JSON.stringify({msg_type: '__probe', id: ") + QString::number(id) +
           QStringLiteral(", value: (function () { try { return (") + expression +
           QStringLiteral("); } catch (e) { return 'error: ' + e; } })()}));");
}

} // namespace playertest
