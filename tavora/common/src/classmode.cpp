/*
 * Answers questions about the current class type and recording mode. Class data is fetched from
 * DataSingleton on each call, while the two partner recording switches come from the ini file and
 * are then kept in globals.
 */
#include <common/classmode.h>

#include <corekit/commonconstants.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <corekit/totalcommon.h>

#include <QGuiApplication>
#include <QSettings>

namespace corekit {

namespace {

// The two recording switches, read at most once per process.
int g_recoderEnable = -1;
// Meaningful only once g_recoderEnable is no longer -1; the two are filled together.
int g_recoderPartner = 0;

GlobalEnum::ClassType classType()
{
    return DataSingleton::Instance()->getClassType();
}

} // namespace

bool isRecordingWithPartner()
{
    if (classType() != GlobalEnum::ClassTypeOpen
        || DataSingleton::Instance()->getClassRecordingMode() != GlobalEnum::RecordingFull
        || QGuiApplication::screens().size() <= 1)
        return false;
    // The file is not touched until class type, recording mode and screen count have all passed. A
    // missing entry reads as 0, and that answer is kept too.
    if (g_recoderEnable == -1) {
        QSettings ini(totalcommon::applicationFolder() + QLatin1Char('/') + FileName::Ini, QSettings::IniFormat);
        g_recoderEnable = ini.value(QStringLiteral("/recoder/enable"), 0).toInt();
        g_recoderPartner = ini.value(QStringLiteral("/recoder/recoder-partner"), 0).toInt();
    }
    return g_recoderEnable == 1 && g_recoderPartner == 1;
}

bool isOpenClass()
{
    return classType() == GlobalEnum::ClassTypeOpen;
}

bool isOpenClassType()
{
    return isOpenClass();
}

bool isClassTypeOneOrThree()
{
    return classType() == GlobalEnum::ClassTypeOVN || classType() == GlobalEnum::ClassTypeOpen;
}

bool isGreenScreenRecordingMode(int recordingMode)
{
    return recordingMode == GlobalEnum::RecordingGreenScreen;
}

bool isModuleSwitchOn()
{
    return true;
}

} // namespace corekit
