// A home folder of the test process's own, so that what programs keep under the user's folders
// (recordings in the movies folder) never lands in a person's.
#pragma once

#include <QString>

namespace testsupport {

// Points this process, and the programs it starts, at the home folder (HOME, no XDG_CONFIG_HOME),
// whose movies folder is "<home>/Videos" (made, and named in its XDG user-dirs file).
void useOwnHome(const QString &home);

} // namespace testsupport
