// The updater tests' road: a test installation, the package made of a newer copy of it, the
// updater and the launcher run on it, and the programs of the installation running meanwhile.
#pragma once

#include <testsupport/programrun.h>
#include <testsupport/qtprinters.h>
#include <testsupport/testinstallation.h>

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>


namespace updatertest {

// The test program's key pair, made once, and a second one no installation trusts.
const testinstallation::KeyPair &keys();
const testinstallation::KeyPair &foreignKeys();

// The installation's state without its update folder: what an update must leave as it was when
// it fails.
QMap<QString, QString> installedState(const testinstallation::Installation &installation);

// Starts a stand-in under the installation's program name and waits until it runs; its pid.
qint64 startStandIn(const testinstallation::Installation &installation, const QString &program);
// Whether a process runs the installation's program now.
bool runs(const testinstallation::Installation &installation, const QString &program);

// The updater of the installation, run with the arguments (environment: the tests' own plus the
// extra values).
programrun::Outcome runUpdater(const testinstallation::Installation &installation, const QStringList &arguments,
                               const QMap<QString, QString> &extra = {});
// The updater (asked for the launcher) cut short at the point: "staged", "renamed:<n>".
programrun::Outcome runUpdaterCutShort(const testinstallation::Installation &installation, const QString &point);
programrun::Outcome runLauncher(const testinstallation::Installation &installation,
                                const QStringList &arguments = {});

// A test installation with a few files of its own (keep.txt, data/old.txt, gone.txt) and a newer
// copy of it, which a test changes before it makes the package of the update.
class UpdateCase
{
public:
    explicit UpdateCase(testinstallation::Installation::Contents contents = testinstallation::Installation::Maintenance);
    bool isValid() const { return m_valid; }

    // newer/<relative> written anew, or removed.
    bool changeNewer(const QString &relative, const QByteArray &content, bool executable = false);
    bool removeFromNewer(const QString &relative);
    // The increment from the installation to the newer copy, unpacked into the update folder.
    bool makeIncrement();
    // The usual update: data/old.txt replaced, newdir/deep/new.txt added, gone.txt deleted.
    bool makeUsualIncrement();
    // The update folder as it stands signed again, as its publisher (or another) would.
    bool resign(const testinstallation::KeyPair &by = keys());
    // <installation>/<relative> written anew.
    bool write(const QString &relative, const QByteArray &content, bool executable = false);
    QByteArray read(const QString &relative) const;

    testinstallation::Installation installation;
    QTemporaryDir newerDir;
    QString newer;

private:
    bool m_valid = false;
};

} // namespace updatertest
