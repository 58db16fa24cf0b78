// The players' shared test helpers.
#include "playertestsupport.h"

#include <corekit/datasingleton.h>

#include <testsupport/reportlog.h>

#include <QUrl>

namespace playertest {

QList<QJsonObject> records(qint64 mark, const QString &category, const QString &function, int count, int timeoutMs)
{
    QList<QJsonObject> found;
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

MainWindow::MainWindow(QSize size)
    : m_window(std::make_unique<widgetprobe::Window>(size))
{
    DataSingleton::Instance()->m_pTopWidget = m_window.get();
}

MainWindow::~MainWindow()
{
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

QString probeScript(int id, const QString &expression)
{
    return QStringLiteral("__tavoraNative.sendMsg2Native(JSON.stringify({msg_type: '__probe', id: ") + QString::number(id) +
           QStringLiteral(", value: (function () { try { return (") + expression +
           QStringLiteral("); } catch (e) { return 'error: ' + e; } })()}));");
}

} // namespace playertest
