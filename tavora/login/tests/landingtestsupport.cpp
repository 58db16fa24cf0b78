/*
 * Judges a widget by its rendered pixels: a grab is searched for a colour, and the wait repeats
 * that search until it succeeds or the time runs out. The pictures are registered by a global test
 * environment, so they are there before the first test starts.
 */
#include "landingtestsupport.h"

#include "logintestsupport.h"

#include <corekit/resourcefiles.h>

#include <testsupport/waituntil.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace landingtest {

namespace {

// The landing screen's pictures are in the program's own resource file.
class LandingResources : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString bin = qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        const QStringList failed = ResourceFiles::registerFiles(bin, {QStringLiteral("tavora.rcc")});
        ASSERT_TRUE(failed.isEmpty()) << "not registered from " << qPrintable(bin);
    }
};
const auto *const g_resources = ::testing::AddGlobalTestEnvironment(new LandingResources);

// The limit of 12 is exclusive in each channel: against the orange (255, 138, 31) a pixel (250,
// 140, 40) passes with differences of 5, 2 and 9, while a red of 243 is enough to fail.
bool near(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 12 && std::abs(qGreen(pixel) - colour.green()) < 12
           && std::abs(qBlue(pixel) - colour.blue()) < 12;
}

} // namespace

bool showsColour(QWidget *widget, const QColor &colour)
{
    const QImage image = widget->grab().toImage();
    // Every second row and column still meets any area at least two pixels wide and high.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (near(image.pixel(x, y), colour))
                return true;
        }
    }
    return false;
}

bool waitForColour(QWidget *widget, const QColor &colour, int timeoutMs)
{
    return testsupport::waitUntil([&] { return showsColour(widget, colour); }, timeoutMs);
}

bool saveScreenshot(const QString &name, QWidget *widget)
{
    return logintest::saveToGallery(name, widget);
}

} // namespace landingtest
