// The steps of the program's start-up, in the order runStartup takes them, and their helpers.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QApplication;
class QDefApplication;
class Taskbar;
struct CefSettings;

namespace startup {

// The whole start-up of main(): the exit code. The application object is made in app unless it
// is there already; the taskbar is the desktop's. argc must outlive app.
int runStartup(int &argc, char **argv, std::unique_ptr<QDefApplication> &app, Taskbar &taskbar);

// The folder of the programs, whose translations, resource files and daemon start-up uses.
QString programsFolder();
// Translations of the module "tavora", the six resource files, the font and the window icon.
void setupApplication(QApplication *app);
// Makes the application object when there is none yet, and sets it up.
void ensureApplication(int &argc, char **argv, std::unique_ptr<QDefApplication> &app);
// A warning before the main window exists: one button, on top of everything, waited for.
void showStartupWarning(const QString &title, const QString &content);

// "tavora.ini" of the folder exists and names "/msn/domain"; then the client type is stored.
// Otherwise the warning is shown (the application object made for it when needed) and false.
bool checkIniFile(const QString &appFolder, int &argc, char **argv, std::unique_ptr<QDefApplication> &app);

// -1 without arguments, 0 when an argument after the program contains "tavora://", else 1.
int getStartType(int argc, char **argv);
// Whether the start may go on; on a refusal keys and values hold the record to report.
bool analysisArguments(int argc, char **argv, QStringList &keys, QList<QVariant> &values);
// The start URL's user type suits this client; otherwise the warning and false.
bool checkAwakeUserType(const QString &argument);
// The user type that the start URL's query names: the first "user_type=<n>" pair (0 when n is
// no number), 1 without one.
int startUrlUserType(const QString &argument);
// The warning for a user type that does not suit the client type, or an empty text.
QString userTypeMismatch(int userType, int clientType);
// Takes the single-instance lock of the key in the application folder, waiting up to waitMs for
// an instance that is ending; true when this call took it. A crashed holder does not block.
bool createSingleInstanceMemory(const QString &key, int waitMs = 0);
// The start URL as records show it: the scheme and the query's keys, every value "***" (the
// query carries login data).
QString startUrlKeys(const QString &argument);
// One "FLAG" record of all arguments, when there are any after the program; a start URL by its keys.
void logArguments(int argc, char **argv);

// The daemon started anew, then the "STARTING" record.
void startDaemonAndReport();
// Ends every running daemon and starts the one of the folder, when it has one.
void startDaemon(const QString &folder);
// The recording's desktop composition switch; nothing to switch on X11.
void disableDesktopComposition(int action);

// The pen-tablet input path chosen by "settings/input/windowsink" of the native settings.
enum class TabletInput { PointerInput, CustomTablet };
TabletInput setupTabletInput(QApplication *app);

// Removes the folder with its contents; false for an empty path or a missing folder.
bool removeDirectory(const QString &path);
// Removes the folder when its files hold more than 1024 MB.
void removeCacheIfTooLarge(const QString &path);
// The browser engine's settings; the cache folder is removed first when it is too large.
CefSettings browserSettings();

// The taskbar prompt for the client type 3: false when the user chose to quit.
bool promptTaskbarAutoHide(bool clientTypeThree, int &argc, char **argv, std::unique_ptr<QDefApplication> &app,
                           Taskbar &taskbar);
// No taskbar counts as hiding itself.
bool isTaskbarAutoHide(const Taskbar &taskbar);
void setTaskbarAutoHide(Taskbar &taskbar, bool autoHide);

} // namespace startup
