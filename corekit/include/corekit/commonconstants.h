// Common values shared by every program: names, files, ini keys, protocol separators, colours and fonts.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

// Programs, processes, local servers and window titles.
namespace ProgramName {
inline const QString MainExe = QStringLiteral("tavora.exe");
inline const QString PusherServer = QStringLiteral("pusher");
inline const QString PusherExe = QStringLiteral("pusher.exe");
inline const QString HelperExe = QStringLiteral("helper.exe");
inline const QString WatchkeeperServer = QStringLiteral("watchkeeper");
inline const QString WatchkeeperExe = QStringLiteral("watchkeeper.exe");
inline const QString ClipFerryExe = QStringLiteral("ClipFerry.exe");
inline const QString UpdaterExe = QStringLiteral("updater.exe");
inline const QString LauncherExe = QStringLiteral("launcher.exe");
inline const QString CefClientExe = QStringLiteral("cefclient.exe");
// The browser engine's sub-process on this platform (QtWebEngine's), which "cefclient.exe" stands for.
inline const QString BrowserSubprocessFile = QStringLiteral("QtWebEngineProcess");
inline const QString AutoStartArg = QStringLiteral("auto_start");
inline const QString MainWindowTitle = QStringLiteral("tavora_client_title");
} // namespace ProgramName

// Files of the installation.
namespace FileName {
inline const QString Ini = QStringLiteral("tavora.ini");
inline const QString SaveInfoBase = QStringLiteral("SaveInfo");
// Made from the base name above, which is defined (and so created) first.
inline const QString SaveInfoFile = SaveInfoBase + QStringLiteral(".ini");
inline const QString LiveStatus = QStringLiteral("live_status.data");
inline const QString BackupSign = QStringLiteral(".BackupSign.backup");
inline const QString GreenScreenSetting = QStringLiteral("/config/GreenScreenSetting.ini");
} // namespace FileName

// Groups and keys of the ini file and of the saved-info file.
namespace IniKey {
inline const QString AppInfoGroup = QStringLiteral("appInfo");
inline const QString ClientType = QStringLiteral("client-type");
inline const QString FirstTimeOpenApp = QStringLiteral("first-time-open-app");
inline const QString Guid = QStringLiteral("guid");
inline const QString ServerGroup = QStringLiteral("server");
inline const QString StudentLoginDomain = QStringLiteral("student-login-domain");
inline const QString TeacherLoginDomain = QStringLiteral("teacher-login-domain");
inline const QString StudentForgetPwd = QStringLiteral("student-forget-pwd");
inline const QString TeacherForgetPwd = QStringLiteral("teacher-forget-pwd");
inline const QString AccountPwdGroup = QStringLiteral("AccountPwd");
inline const QString SignGroup = QStringLiteral("Sign");
inline const QString ComputerUniqueSign = QStringLiteral("ComputerUniqueSign");
} // namespace IniKey

// Separators and command words of the text protocols between the processes.
namespace ProcessProtocol {
inline const QString FieldSeparator = QStringLiteral("<****>");
inline const QString CommandEnd = QStringLiteral("<-->");
inline const QString RecordSeparator = QStringLiteral("<*>");
inline const QString UpdateNetworkStatus = QStringLiteral("update_network_status");
inline const QString UploadLog = QStringLiteral("uploadLog");
inline const QString UploadDump = QStringLiteral("uploadDump");
inline const QString UploadCrash = QStringLiteral("uploadCrash");
inline const QString DownloadCloudDiskFile = QStringLiteral("downloadCloudDiskFile");
} // namespace ProcessProtocol

// Signed HTTP requests, service paths, URL schemes and device paths.
namespace HttpConst {
inline const QString AppId = QStringLiteral("app_id");
inline const QString Timestamp = QStringLiteral("timestamp");
inline const QString Sign = QStringLiteral("sign");
inline const QString FileUploadPath = QStringLiteral("/i/logical/common-file/upload");
inline const QString StartUrlScheme = QStringLiteral("tavora://");
inline const QString PnpDevicePrefix = QStringLiteral("@device:pnp:");
// A host name in the service's own domain ("tavora" is the service's domain label).
inline const QString ServiceHostPattern = QStringLiteral("[\\w\\-\\d.]+\\.tavora\\.\\w+");
} // namespace HttpConst

// Colours, font, sizes and style sheets.
namespace UiStyle {
inline const QColor DarkBlueGrey = QColor(QStringLiteral("#25475c"));
inline const QColor Grey = QColor(QStringLiteral("#64686d"));
inline const QString LightGreyText = QStringLiteral("#9099a2");
// Made from its text, which is defined (and so created) first.
inline const QColor LightGrey = QColor(LightGreyText);
inline const QColor Teal = QColor(QStringLiteral("#008076"));
inline const QColor Orange = QColor(QStringLiteral("#D26B00"));
inline const QColor White = QColor(QStringLiteral("#ffffff"));
inline const QColor DeepBlue = QColor(2, 81, 140, 255);
inline const QString PaleBlueText = QStringLiteral("#e7f6ff");
inline const QString LightBlueText = QStringLiteral("#C1E5F7");
inline const QString DefaultFontFamily = QStringLiteral("Microsoft YaHei");
inline const QSize VideoWindowSize = QSize(320, 240);

// A thin vertical scroll bar: translucent handle, no arrow buttons.
inline const QString ThinScrollBarStyle = QStringLiteral(
    "QScrollBar:vertical{width:6px;background:rgba(0,0,0,0%);margin:0px;"
    "padding-top:0px;padding-bottom:0px;}"
    "QScrollBar::handle:vertical{width:8px;background:rgba(0,0,0,25%);"
    "border-radius:4px;min-height:20px;}"
    "QScrollBar::handle:vertical:hover{width:8px;background:rgba(0,0,0,50%);"
    "border-radius:4px;min-height:20px;}"
    "QScrollBar::add-line:vertical{height:0px;width:0px;subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical{height:0px;width:0px;subcontrol-position:top;}"
    "QScrollBar::add-line:vertical:hover{height:0px;width:0px;subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical:hover{height:0px;width:0px;subcontrol-position:top;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{"
    "background:rgba(0,0,0,10%);border-radius:4px;}");
} // namespace UiStyle
