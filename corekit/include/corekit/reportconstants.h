// Keys and categories of report records, shared by every program so that writers and readers agree.
#pragma once

#include <QString>

// Field keys of a report record and of its content.
namespace ReportKey {
// Fields stamped on every record.
inline const QString Category = QStringLiteral("category");
inline const QString ClassType = QStringLiteral("class_type");
inline const QString Content = QStringLiteral("content");
inline const QString Level = QStringLiteral("level");
inline const QString LiveId = QStringLiteral("live_id");
inline const QString LogTime = QStringLiteral("log_time");
inline const QString UserId = QStringLiteral("user_id");
inline const QString UserType = QStringLiteral("user_type");

// Content keys, by the categories that use them.
inline const QString Function = QStringLiteral("function");
inline const QString ExecutableName = QStringLiteral("executableName");
inline const QString ActionName = QStringLiteral("actionname");
inline const QString ActionArgv = QStringLiteral("actionargv");
inline const QString MsgName = QStringLiteral("msgname");
inline const QString MsgType = QStringLiteral("msgType");
inline const QString MsgArgv = QStringLiteral("msgArgv");
inline const QString NoticeName = QStringLiteral("noticename");
inline const QString NoticeArgv = QStringLiteral("noticeargv");
inline const QString Status = QStringLiteral("status");
inline const QString CmdArgv = QStringLiteral("cmdArgv");
inline const QString SdkName = QStringLiteral("sdkname");
inline const QString SdkArgv = QStringLiteral("sdkArgv");
inline const QString Argv = QStringLiteral("argv");
inline const QString HttpUrl = QStringLiteral("httpurl");
inline const QString HttpType = QStringLiteral("httptype");
inline const QString HttpContent = QStringLiteral("httpcontent");
inline const QString HttpSign = QStringLiteral("httpSign");
inline const QString Response = QStringLiteral("response");
inline const QString StatusCode = QStringLiteral("statusCode");
inline const QString ResDuration = QStringLiteral("res-duration");
inline const QString ErrorCode = QStringLiteral("errorcode");
inline const QString Total = QStringLiteral("total");
inline const QString Tip = QStringLiteral("tip");

// Used by the log daemon when it posts collected records.
inline const QString Logs = QStringLiteral("logs");
inline const QString PcClient = QStringLiteral("pcclient");
} // namespace ReportKey

// Values of the "category" field.
namespace ReportCategory {
inline const QString Action = QStringLiteral("ACTION");
inline const QString Msg = QStringLiteral("MSG");
inline const QString Http = QStringLiteral("HTTP");
inline const QString Notify = QStringLiteral("NOTIFY");
inline const QString Status = QStringLiteral("STATUS");
inline const QString Cmd = QStringLiteral("CMD");
inline const QString Sdk = QStringLiteral("SDK");
inline const QString JsCpp = QStringLiteral("JSCPP");
inline const QString CpuMem = QStringLiteral("CPUMEM");
inline const QString Flag = QStringLiteral("FLAG");
// The stream pusher's own steps, and the lines its streaming library logs.
inline const QString Pusher = QStringLiteral("PUSHER");
inline const QString StreamLibrary = QStringLiteral("castcore");
} // namespace ReportCategory
