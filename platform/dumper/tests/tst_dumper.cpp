// The dump writer runs while a program is crashing: it must load neither corekit nor the browser engine.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The shared objects the dynamic loader maps for the program, directly or through others.
QStringList loadedLibraries(const QString &program)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    EXPECT_TRUE(ldd.waitForFinished(30000));
    EXPECT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    QStringList names;
    const QRegularExpression line(QStringLiteral("^\\s*(\\S+)\\s"));
    for (const QString &text : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            names << QFileInfo(match.captured(1)).fileName();
    }
    return names;
}

} // namespace

TEST(DumperLinks, QtCoreAndTheSystemOnlyNeverOurLibrariesOrTheBrowserEngine)
{
    // Set by CTest; the tests sit in build/tests beside build/bin.
    const QDir bin(qEnvironmentVariable("TAVORA_BIN_DIR",
                                        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")));
    const QString dumper = bin.filePath(QStringLiteral("dumper"));
    ASSERT_TRUE(QFileInfo(dumper).isExecutable()) << dumper.toStdString();

    const QStringList loaded = loadedLibraries(dumper);
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt5Core.so.5"))) << loaded.join(QLatin1Char(' ')).toStdString();
    // Every shared library this repository builds sits beside the programs.
    const QStringList ours = bin.entryList({QStringLiteral("lib*.so*")}, QDir::Files);
    ASSERT_FALSE(ours.isEmpty());
    for (const QString &name : loaded) {
        EXPECT_FALSE(ours.contains(name)) << name.toStdString();
        EXPECT_FALSE(name.startsWith(QLatin1String("libQt5WebEngine"))) << name.toStdString();
        EXPECT_FALSE(name.startsWith(QLatin1String("libQt5Widgets"))) << name.toStdString();
    }
}
