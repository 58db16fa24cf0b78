// How the browser process's switches map onto QtWebEngine: Chromium flags, settings, refused switches.
#pragma once

#include <cef/cef_export.h>

#include <QPair>
#include <QStringList>
#include <QVector>

namespace cefimpl {

struct EngineOptions
{
    QStringList chromiumFlags;      // passed to the engine as they are ("--name" or "--name=value")
    QStringList refused;            // switches that would turn web security or the sandbox off
    QStringList dropped;            // switches without a meaning here (plug-ins of another platform)
    bool autoplayWithoutGesture = false;
    bool grantMediaStream = false;
    bool localFileAccess = false; // file: pages may read other files and remote resources
};

CEF_EXPORT EngineOptions engineOptionsFromSwitches(const QVector<QPair<QString, QString>> &switches);

} // namespace cefimpl
