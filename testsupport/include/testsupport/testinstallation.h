// A folder laid out as an installation, from which process tests run copies of the built programs.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A copy of a program is a program of this folder: its programs' folder (and /proc's view of
// its executable) is the installation, while it finds its libraries in the build's programs'
// folder through LD_LIBRARY_PATH. The installation is also the programs' application folder.
class TestInstallation
{
public:
    TestInstallation();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

    // The build's folder of programs and libraries (build/bin).
    static QString binFolder();

    // Copies the built program of the name (from binFolder(), or the file at an absolute
    // path) into the installation, as `as` when given; the copy's path, empty on failure.
    QString addProgram(const QString &program, const QString &as = QString());
    // Writes a text file of the installation (folders made as needed); false on failure.
    bool writeFile(const QString &relativePath, const QByteArray &content);

    // The environment of a program started from here: LD_LIBRARY_PATH and TAVORA_APP_DIR.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
