// Switch mapping: security-lowering switches are refused, Flash is not on Linux, the rest passes through.
#include "engine_options.h"

#include <QSet>

namespace cefimpl {

EngineOptions engineOptionsFromSwitches(const QVector<QPair<QString, QString>> &switches)
{
    static const QSet<QString> insecure = {
        "disable-web-security", "allow-running-insecure-content", "ignore-certificate-errors",
        "allow-file-access-from-files", "no-sandbox", "disable-site-isolation-trials",
        "reduce-security-for-testing",
    };
    static const QSet<QString> flash = {"ppapi-flash-path", "ppapi-flash-version", "enable-npapi"};
    EngineOptions options;
    for (const auto &s : switches) {
        const QString &name = s.first;
        const QString &value = s.second;
        const QString text = value.isEmpty() ? "--" + name : "--" + name + "=" + value;
        if (insecure.contains(name)) {
            options.refused << text;
        } else if (flash.contains(name)) {
            options.dropped << text;
        } else if (name == "enable-local-file-accesses") {
            options.localFileAccess = true;
        } else if (name == "enable-media-stream") {
            options.grantMediaStream = true;
        } else if (name == "autoplay-policy") {
            options.autoplayWithoutGesture = (value == "no-user-gesture-required");
            options.chromiumFlags << text;
        } else if (name == "js-flags") {
            if (!value.isEmpty()) // a bare switch carries no flags
                options.chromiumFlags << text;
        } else if (name == "off-screen-rendering-enabled") {
            // windowless rendering is chosen per browser by its window information
        } else {
            options.chromiumFlags << text;
        }
    }
    return options;
}

} // namespace cefimpl
