// The computer sign, computed once per process, with the stored random fallback.
#include <corekit/computersign.h>

#include <corekit/commonconstants.h>
#include <corekit/digests.h>
#include <corekit/systemutils.h>

#include "hardwaresignsource.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace totalcommon {

namespace {

struct SignState
{
    // Guards source and sign, and stays locked while a sign is computed, so threads arriving
    // together compute it once.
    QMutex mutex;
    std::unique_ptr<ComputerSignSource> source;
    QString sign;
};

SignState &state()
{
    static SignState *const s = new SignState; // never destroyed: callable until the very end
    return *s;
}

// Writes a generated sign to the settings file, so that later runs read the same one. An empty
// result is not stored.
QString storedFallback()
{
    QSettings settings(getSavedInfoFilePath(), QSettings::IniFormat);
    const QString key = QStringLiteral("/%1/%2").arg(IniKey::SignGroup, IniKey::ComputerUniqueSign);
    QString sign = settings.value(key).toString();
    if (sign.isEmpty()) {
        sign = generatAesKey();
        if (!sign.isEmpty()) {
            settings.setValue(key, sign);
            settings.sync();
        }
    }
    return sign;
}

} // namespace

ComputerSignSource::~ComputerSignSource() = default;

QString getUniqueSignForComputer()
{
    SignState &s = state();
    QMutexLocker lock(&s.mutex);
    // An empty sign does not count as computed: if the fallback fails too, the next call tries
    // again.
    if (!s.sign.isEmpty())
        return s.sign;
    if (!s.source)
        s.source = std::make_unique<HardwareSignSource>();
    // Either part may be empty: " A1 " and "" give "A1".
    QString sign = s.source->processorPart().trimmed() + s.source->diskSerial().trimmed();
    if (sign.isEmpty())
        sign = storedFallback();
    s.sign = sign;
    return sign;
}

void setComputerSignSource(std::unique_ptr<ComputerSignSource> source)
{
    SignState &s = state();
    QMutexLocker lock(&s.mutex);
    // Clearing the sign makes the next call ask the new source; a null source brings back
    // HardwareSignSource.
    s.source = std::move(source);
    s.sign.clear();
}

} // namespace totalcommon
