// Test installations of the maintenance programs: copies of the built programs in a folder of
// their own with an ini file and a test key pair, packages made of them by the package tool, and
// stand-in programs that run until they are ended.
#pragma once

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace testinstallation {

// The built programs' folder (TAVORA_BIN_DIR, else build/bin beside the test program).
QString binFolder();

struct KeyPair
{
    QString privateKey; // PEM files
    QString publicKey;
};
// A new Ed25519 key pair in the folder, made with the openssl command; empty paths on failure.
KeyPair makeKeyPair(const QString &folder, const QString &name);

// Path -> SHA-256 and permissions of every file and folder under the folder (a folder's path ends
// in '/'), what programs write as they run (logs, the log database, locks, the stand-ins' notes)
// left out: a folder byte for byte. fileState is one file's value.
QMap<QString, QString> folderState(const QString &folder);
QString fileState(const QString &path);

// Writes the file, made anew (a hard link to it elsewhere keeps its content), with the mode.
bool writeFile(const QString &path, const QByteArray &content, bool executable = false);

class Installation
{
public:
    enum Contents {
        Maintenance, // the updater, the launcher, "updater.sh", the libraries and translations
        Whole,       // every file of the built programs' folder
    };
    // An installation in a temporary folder with its "tavora.ini" (the update folder "update",
    // the local log on) and the key pair's public key, when one is given, as "update-key.pem".
    Installation(Contents contents, const KeyPair &keys = KeyPair());
    // Ends every process that runs a program of the folder, then removes it.
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    bool isValid() const { return m_valid; }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &relative) const;
    QString updateFolder() const { return filePath(QStringLiteral("update")); }
    void setIni(const QString &key, const QString &value) const;
    void removeIni(const QString &key) const;

    QMap<QString, QString> state() const { return folderState(folder()); }
    // The main program's log lines ("log/tavora-<day>.log") that hold the text.
    int logLines(const QByteArray &text) const;

    // A copy of the folder of hard links, to be changed with writeFile and QFile::remove only:
    // the newer installation a package is made from.
    QString newerCopy(QTemporaryDir &into) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// Runs tools/update-package with the arguments; false with its output when it fails.
bool runPackageTool(const QStringList &arguments, QString *output = nullptr);
// Makes a package (increment from older to newer, or whole of newer) signed with the key and
// unpacks it into the update folder as the main program does; false when either fails.
bool makeIncrement(const QString &older, const QString &newer, const QString &privateKey, const QString &updateFolder);
bool makeWhole(const QString &newer, const QString &privateKey, const QString &updateFolder);

// The stand-in program: copied under a program's name it notes its arguments in "<its path>.args"
// (one a line) and runs until it is ended.
QString standInProgram();
bool placeStandIn(const QString &path);
// The arguments a stand-in started at the path noted; empty until it has.
QStringList standInArguments(const QString &path);

// The processes of this user whose executable is the file (the real path), in id order.
QList<qint64> processesOf(const QString &executable);
// The process's command line after the program name.
QStringList processArguments(qint64 pid);

} // namespace testinstallation
