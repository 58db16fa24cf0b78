// Shared constants: derived values, creation order and the texts that processes exchange.
#include <corekit/commonconstants.h>
#include <corekit/devicecheckconstants.h>
#include <corekit/reportconstants.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Created during this unit's start-up, after the constants of the headers above.
const QString g_madeFromConstants = FileName::SaveInfoFile + ProcessProtocol::CommandEnd;
// Copied while this unit starts up. Had LightGrey not been built by then, the copy would stay
// wrong although LightGrey itself looks right once the tests run, so the test compares the copy
// too.
const QColor g_colourFromConstant = UiStyle::LightGrey;

} // namespace

TEST(SharedConstants, DerivedValuesAreMadeFromConstantsCreatedBefore)
{
    EXPECT_EQ(FileName::SaveInfoFile, QStringLiteral("SaveInfo.ini"));
    // Both operands had to exist at start-up. An empty one would have left just "SaveInfo.ini" or
    // "<-->".
    EXPECT_EQ(g_madeFromConstants, QStringLiteral("SaveInfo.ini<-->"));
    EXPECT_TRUE(UiStyle::LightGrey.isValid());
    EXPECT_EQ(UiStyle::LightGrey.name(), QStringLiteral("#9099a2"));
    EXPECT_EQ(g_colourFromConstant, QColor(0x90, 0x99, 0xa2));
}

TEST(SharedConstants, ColoursAndSizes)
{
    // QColor compares alpha as well. The three-argument form used for the other colours sets it to
    // 255, fully opaque.
    EXPECT_EQ(UiStyle::DeepBlue, QColor(2, 81, 140, 255));
    EXPECT_EQ(UiStyle::Orange, QColor(0xD2, 0x6B, 0x00));
    EXPECT_EQ(UiStyle::Grey.name(), QStringLiteral("#64686d"));
    EXPECT_EQ(UiStyle::VideoWindowSize, QSize(320, 240));
    EXPECT_EQ(UiStyle::DefaultFontFamily, QStringLiteral("Microsoft YaHei"));
}

// Texts that another process reads must match to the letter.
TEST(SharedConstants, TextsExchangedBetweenProcesses)
{
    // Each text is typed out again beside its constant, so an edit in the header fails here and
    // not in a process that still expects the old text.
    const std::pair<QString, const char *> cases[] = {
        {ProcessProtocol::FieldSeparator, "<****>"},
        {ProcessProtocol::CommandEnd, "<-->"},
        {ProcessProtocol::RecordSeparator, "<*>"},
        {ProcessProtocol::UpdateNetworkStatus, "update_network_status"},
        {ProcessProtocol::UploadLog, "uploadLog"},
        {ProcessProtocol::UploadDump, "uploadDump"},
        {ProcessProtocol::UploadCrash, "uploadCrash"},
        {ProcessProtocol::DownloadCloudDiskFile, "downloadCloudDiskFile"},
        {ProgramName::PusherServer, "pusher"},
        {ProgramName::WatchkeeperServer, "watchkeeper"},
        {ProgramName::ClipFerryExe, "ClipFerry.exe"},
        {ProgramName::AutoStartArg, "auto_start"},
        {FileName::LiveStatus, "live_status.data"},
        {FileName::BackupSign, ".BackupSign.backup"},
        {FileName::GreenScreenSetting, "/config/GreenScreenSetting.ini"},
        {IniKey::ComputerUniqueSign, "ComputerUniqueSign"},
        {HttpConst::StartUrlScheme, "tavora://"},
        {ReportKey::ResDuration, "res-duration"},
        {ReportKey::HttpSign, "httpSign"},
        {ReportCategory::Notify, "NOTIFY"},
        {ReportCategory::JsCpp, "JSCPP"},
        {DeviceCheckKey::ComputerUniqueSign, "computer_unique_sign"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.first, QString::fromLatin1(c.second));
}

TEST(SharedConstants, ServiceHostPatternMatchesOnlyTheServiceDomain)
{
    const QRegularExpression pattern(HttpConst::ServiceHostPattern);
    // Stops the test here, because an invalid pattern matches nothing and the two negative checks
    // below would then pass for the wrong reason.
    ASSERT_TRUE(pattern.isValid()) << pattern.errorString().toStdString();
    const QString url = QStringLiteral("https://cdn-2.ppt.tavora.com/a/b.html");
    // The match is the host alone, without scheme or path, and takes in several labels, a hyphen
    // and a digit before the domain.
    EXPECT_EQ(pattern.match(url).captured(), QStringLiteral("cdn-2.ppt.tavora.com"));
    EXPECT_FALSE(pattern.match(QStringLiteral("https://cdn.example.com/a")).hasMatch());
    // An X stands where each dot should be. An unescaped dot in the pattern would match it.
    EXPECT_FALSE(pattern.match(QStringLiteral("https://cdnXtavoraXcom/a")).hasMatch());
}
