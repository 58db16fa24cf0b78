// A home folder of the test process's own, so that what programs keep under the user's folders
// (recordings in the movies folder) never lands in a person's.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// While it lives, this process and the programs it starts have a temporary home folder (HOME, no
// XDG_CONFIG_HOME), whose movies folder is "<home>/Videos" (made, and named in its XDG user-dirs
// file). Made before any test looks for such a folder (in a test environment's SetUp).
class OwnHome
{
public:
    OwnHome();
    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace testsupport
