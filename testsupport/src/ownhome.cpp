// A home folder of the test process's own.
#include <testsupport/ownhome.h>

#include <QDir>
#include <QFile>

namespace testsupport {

OwnHome::OwnHome()
{
    // Without a temporary folder the environment stays as it was.
    if (!m_folder.isValid())
        return;
    const QString home = m_folder.path();
    qputenv("HOME", home.toUtf8());
    // Once this is unset, the configuration folder falls back to .config under the new HOME, where
    // user-dirs.dirs is written below.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("XDG_VIDEOS_DIR", (home + QStringLiteral("/Videos")).toUtf8());
    QDir().mkpath(home + QStringLiteral("/.config"));
    QDir().mkpath(home + QStringLiteral("/Videos"));
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    // $HOME is written literally; whoever reads the file expands it.
    if (dirs.open(QIODevice::WriteOnly | QIODevice::Truncate))
        dirs.write("XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
}

} // namespace testsupport
