// The daemon client against no server, a local server of this user, and a server of another user.
#include <corekit/cloghelper.h>
#include <corekit/totalcommon.h>

#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using testsupport::waitUntil;

namespace {

const QString kServerName = QStringLiteral("watchkeeper");

// How many lines of the day files contain the text.
int logLinesWith(const QString &text)
{
    int count = 0;
    const QDir logDir(testsupport::appFolder() + QStringLiteral("/log"));
    for (const QString &name : logDir.entryList({QStringLiteral("tavora-*.log")}, QDir::Files)) {
        QFile file(logDir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n'))
            count += QString::fromUtf8(line).contains(text) ? 1 : 0;
    }
    return count;
}

// A server of this user under the daemon's name, with the next accepted connection.
class DaemonServer
{
public:
    DaemonServer()
    {
        QLocalServer::removeServer(kServerName);
        server.setSocketOptions(QLocalServer::UserAccessOption);
        listening = server.listen(kServerName);
    }

    QLocalSocket *waitForClient()
    {
        if (!waitUntil([&] { return server.hasPendingConnections(); }, 8000))
            return nullptr;
        return server.nextPendingConnection();
    }

    QLocalServer server;
    bool listening = false;
};

QByteArray readUntil(QLocalSocket *socket, int size)
{
    QByteArray bytes;
    waitUntil([&] {
        bytes += socket->readAll();
        return bytes.size() >= size;
    });
    return bytes;
}

} // namespace

// The local server name lives in the temporary folder: a private one keeps the tests away
// from any other "watchkeeper" of the machine. The client is a process-wide singleton, so
// the cases run in order, each leaving it as the next expects.
class CLogHelperTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_oldTmp = qgetenv("TMPDIR");
        s_socketDir = new QTemporaryDir;
        qputenv("TMPDIR", s_socketDir->path().toUtf8());
    }

    static void TearDownTestSuite()
    {
        // Leave the client connected and then dropped by a server: a dropped client stays
        // quiet until the next send, so later tests see no reconnect lines.
        {
            DaemonServer last;
            CLogHelper::instance()->sendLog(QString());
            if (QLocalSocket *client = last.waitForClient()) {
                const int before = logLinesWith(QStringLiteral("was disconnected!"));
                client->disconnectFromServer();
                waitUntil([&] { return logLinesWith(QStringLiteral("was disconnected!")) > before; });
            }
        }
        qputenv("TMPDIR", s_oldTmp);
        delete s_socketDir;
        s_socketDir = nullptr;
    }

    static QByteArray s_oldTmp;
    static QTemporaryDir *s_socketDir;
};

QByteArray CLogHelperTest::s_oldTmp;
QTemporaryDir *CLogHelperTest::s_socketDir = nullptr;

TEST_F(CLogHelperTest, WithoutAServerTextsAreDroppedAndEveryTryIsLogged)
{
    const QString notFound = QStringLiteral("CLogHelper::socketerrorMsg ---ServerNotFoundError --");
    const int before = logLinesWith(notFound);
    CLogHelper *helper = CLogHelper::instance();
    EXPECT_EQ(CLogHelper::instance(), helper);
    helper->sendLog(QStringLiteral("lost-without-server<*>"));
    // One line per try, a try a second.
    EXPECT_TRUE(waitUntil([&] { return logLinesWith(notFound) >= before + 2; }, 8000));
}

TEST_F(CLogHelperTest, TextsReachTheServerAsOneRunOfBytes)
{
    DaemonServer daemon;
    ASSERT_TRUE(daemon.listening);
    CLogHelper *helper = CLogHelper::instance();
    helper->sendLog(QStringLiteral("lost-before-connect<*>"));
    QLocalSocket *client = daemon.waitForClient();
    ASSERT_NE(client, nullptr) << "the client never connected";

    const QString first = QStringLiteral("{\"a\":1}<*>");
    const QString second = QString::fromUtf8("{\"b\":\"\xe4\xbd\xa0\"}<*>");
    helper->sendLog(first);
    helper->sendLog(second);
    const QByteArray expected = first.toLocal8Bit() + second.toLocal8Bit();
    EXPECT_EQ(readUntil(client, expected.size()), expected);

    // The server goes away: logged, and the next send starts the reconnecting.
    const QString gone = QStringLiteral("the local socket which for reporting logs in ")
        + totalcommon::executableName() + QStringLiteral(" was disconnected!");
    const int goneBefore = logLinesWith(gone);
    const int closedBefore = logLinesWith(QStringLiteral("CLogHelper::socketerrorMsg ---PeerClosedError --"));
    client->disconnectFromServer();
    ASSERT_TRUE(waitUntil([&] { return logLinesWith(gone) == goneBefore + 1; }));
    EXPECT_EQ(logLinesWith(QStringLiteral("CLogHelper::socketerrorMsg ---PeerClosedError --")), closedBefore + 1);

    helper->sendLog(QStringLiteral("dropped-while-closed<*>"));
    QLocalSocket *again = daemon.waitForClient();
    ASSERT_NE(again, nullptr) << "the client did not come back";
    helper->sendLog(QStringLiteral("again<*>"));
    EXPECT_EQ(readUntil(again, 8), QByteArray("again<*>"));
    again->disconnectFromServer();
    waitUntil([&] { return logLinesWith(gone) == goneBefore + 2; });
}

TEST_F(CLogHelperTest, AServerOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a server as another user";
    // The other user must be able to create its socket here.
    QFile::setPermissions(s_socketDir->path(), QFileDevice::Permissions(0x7777));

    QProcess foreign;
    foreign.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corekit_foreign_server"),
                  {QDir(s_socketDir->path()).filePath(kServerName)});
    ASSERT_TRUE(foreign.waitForStarted());
    ASSERT_TRUE(foreign.waitForReadyRead(10000));
    ASSERT_EQ(foreign.readLine().trimmed(), QByteArray("ready"));

    const QString refused = QStringLiteral("runs as another user");
    const int before = logLinesWith(refused);
    CLogHelper::instance()->sendLog(QStringLiteral("starts-the-timer<*>"));
    ASSERT_TRUE(waitUntil([&] { return logLinesWith(refused) > before; }, 8000));
    CLogHelper::instance()->sendLog(QStringLiteral("secret<*>"));

    // It ends once the client has gone; the loop above may have seen that already.
    ASSERT_TRUE(foreign.state() == QProcess::NotRunning || foreign.waitForFinished(10000));
    EXPECT_EQ(foreign.readAll().trimmed(), QByteArray("0"));
    QFile::setPermissions(s_socketDir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
