// The updater tests' road.
#include "updatertestsupport.h"

#include <testsupport/waituntil.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace updatertest {

namespace {

// Created at the first call and removed with its content when the test program ends. Both key
// pairs live in it under different names. It is complete before either pair is, so it is destroyed
// after them.
QTemporaryDir &keyFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Runs a program of the installation by its full path and waits for it up to 60 seconds. An extra
// value replaces one of the same name in the tests' environment.
programrun::Outcome runProgram(const testinstallation::Installation &installation, const QString &program,
                               const QStringList &arguments, const QMap<QString, QString> &extra)
{
    QProcessEnvironment env = programrun::environment();
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    return programrun::run(installation.filePath(program), arguments, 60000, env);
}

} // namespace

const testinstallation::KeyPair &keys()
{
    static const testinstallation::KeyPair pair = testinstallation::makeKeyPair(keyFolder().path(), QStringLiteral("publisher"));
    return pair;
}

// Made at the first call, so a test program that never asks for it does not spend time on a second
// pair.
const testinstallation::KeyPair &foreignKeys()
{
    static const testinstallation::KeyPair pair = testinstallation::makeKeyPair(keyFolder().path(), QStringLiteral("stranger"));
    return pair;
}

QMap<QString, QString> installedState(const testinstallation::Installation &installation)
{
    QMap<QString, QString> state = installation.state();
    // The slash in the prefix matters: "update/description.txt" is dropped, while "updater" and a
    // left-over "update.journal" stay in the state and show up in a comparison. erase() already
    // returns the next entry, so only the other branch steps forward.
    for (auto it = state.begin(); it != state.end();) {
        if (it.key().startsWith(QLatin1String("update/")))
            it = state.erase(it);
        else
            ++it;
    }
    return state;
}

qint64 startStandIn(const testinstallation::Installation &installation, const QString &program)
{
    const QString path = installation.filePath(program);
    QFile::remove(path + QStringLiteral(".args"));
    if (!testinstallation::placeStandIn(path) || !QProcess::startDetached(path, {QStringLiteral("standing-in")}))
        return 0;
    testsupport::waitUntil([&] { return !testinstallation::standInArguments(path).isEmpty(); }, 10000);
    const QList<qint64> pids = testinstallation::processesOf(path);
    // With several processes of the program the last one listed is taken; 0 stands for none.
    return pids.isEmpty() ? 0 : pids.last();
}

bool runs(const testinstallation::Installation &installation, const QString &program)
{
    return !testinstallation::processesOf(installation.filePath(program)).isEmpty();
}

programrun::Outcome runUpdater(const testinstallation::Installation &installation, const QStringList &arguments,
                               const QMap<QString, QString> &extra)
{
    return runProgram(installation, QStringLiteral("updater"), arguments, extra);
}

programrun::Outcome runUpdaterCutShort(const testinstallation::Installation &installation, const QString &point)
{
    // The halt point travels in the environment, so the command line is the same as that of an
    // ordinary run. The recovery tests see the halted updater as a crash exit.
    return runUpdater(installation, {QStringLiteral("StartTavoraExe:true")}, {{QStringLiteral("TAVORA_UPDATER_HALT_AT"), point}});
}

programrun::Outcome runLauncher(const testinstallation::Installation &installation, const QStringList &arguments)
{
    return runProgram(installation, QStringLiteral("launcher"), arguments, {});
}

UpdateCase::UpdateCase(testinstallation::Installation::Contents contents)
    : installation(contents, keys())
{
    // The chain stops at the first failure, so no file is written without a key and a valid
    // installation. The three files must exist before the copy is made: both sides then start out
    // equal, and only what a test changes afterwards ends up in the update.
    m_valid = !keys().privateKey.isEmpty() && installation.isValid() && write(QStringLiteral("keep.txt"), "kept\n")
              && write(QStringLiteral("data/old.txt"), "old data\n") && write(QStringLiteral("gone.txt"), "to be deleted\n");
    newer = m_valid ? installation.newerCopy(newerDir) : QString();
    m_valid = m_valid && !newer.isEmpty();
}

// Touches the newer copy only; the installation keeps its old file until an updater runs.
bool UpdateCase::changeNewer(const QString &relative, const QByteArray &content, bool executable)
{
    return testinstallation::writeFile(QDir(newer).filePath(relative), content, executable);
}

bool UpdateCase::removeFromNewer(const QString &relative)
{
    return QFile::remove(QDir(newer).filePath(relative));
}

// Compares the two folders as they are at this call, so changes to the newer copy have to come
// before it.
bool UpdateCase::makeIncrement()
{
    return testinstallation::makeIncrement(installation.folder(), newer, keys().privateKey, installation.updateFolder());
}

// Changes made to the newer copy earlier go into the same package, which is how the recovery tests
// add their broken libraries. A failed step skips the rest, and no package is made.
bool UpdateCase::makeUsualIncrement()
{
    return changeNewer(QStringLiteral("data/old.txt"), "new data\n")
           && changeNewer(QStringLiteral("newdir/deep/new.txt"), "brand new\n")
           && removeFromNewer(QStringLiteral("gone.txt")) && makeIncrement();
}

// Signs what is in the update folder now, for tests that alter it after makeIncrement(). With
// foreignKeys() the signature comes from a key the installation does not trust.
bool UpdateCase::resign(const testinstallation::KeyPair &by)
{
    return testinstallation::runPackageTool(
        {QStringLiteral("sign"), QStringLiteral("--key"), by.privateKey, installation.updateFolder()});
}

bool UpdateCase::write(const QString &relative, const QByteArray &content, bool executable)
{
    return testinstallation::writeFile(installation.filePath(relative), content, executable);
}

QByteArray UpdateCase::read(const QString &relative) const
{
    QFile file(installation.filePath(relative));
    // A file that cannot be opened reads as empty, so comparing with non-empty content also checks
    // that the file is there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace updatertest
