// The computer sign (caching, trimming, the stored fallback, the hardware source) and the
// saved-info file it shares with the saved passwords.
#include <corekit/computersign.h>
#include <corekit/systemutils.h>

#include "hardwaresignsource.h"
#include "systemtestsupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Group Sign, key ComputerUniqueSign in the saved-info file. The tests write this key directly to
// stage a stored sign, so it has to stay the key that the code under test reads.
const QString kSignKey = QStringLiteral("Sign/ComputerUniqueSign");

// Plays the hardware with fixed texts, handed out untrimmed so that the caller's trimming shows.
// Only processorPart counts, so the counter tells how often a sign was computed, not how many
// parts were read.
struct FakeSource : totalcommon::ComputerSignSource
{
    FakeSource(QString processor, QString disk, int *calls) : processor(processor), disk(disk), calls(calls) {}
    QString processorPart() override
    {
        ++*calls;
        return processor;
    }
    QString diskSerial() override { return disk; }

    QString processor;
    QString disk;
    // Not owned. It points at the fixture's counter because the source itself is given away in a
    // unique_ptr and the test keeps no handle on it.
    int *calls;
};

// The per-user configuration folder is a temporary one, so no test touches the real one.
class SavedInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        // A null array means the variable was not set, and TearDown then unsets it again instead
        // of leaving it set to an empty text.
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override
    {
        // Null puts the hardware source back. A fake left installed would keep a pointer to the
        // counter of a fixture that is already destroyed.
        totalcommon::setComputerSignSource(nullptr);
        if (m_saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_saved);
    }

    // Installing a source also forgets the sign held in memory, so the next request computes it
    // anew. Several calls in one test thus play several runs of the program, while the counter
    // goes on adding up.
    void useSource(const QString &processor, const QString &disk)
    {
        totalcommon::setComputerSignSource(std::make_unique<FakeSource>(processor, disk, &calls));
    }

    // Reads through a short-lived QSettings of its own. A missing file or key gives an empty
    // string.
    QString storedSign()
    {
        return QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).value(kSignKey).toString();
    }

    QTemporaryDir config;
    int calls = 0;

private:
    QByteArray m_saved;
};

} // namespace

TEST_F(SavedInfoTest, FileInThePerUserConfigurationFolder)
{
    const QString path = totalcommon::getSavedInfoFilePath();
    EXPECT_TRUE(path.startsWith(config.path() + QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/SaveInfo/SaveInfo.ini")));
    EXPECT_TRUE(QFileInfo(QFileInfo(path).absolutePath()).isDir()); // created on the way
    // Asking for the path makes the folder but not the file. Later tests count on this when they
    // take a missing file as proof that nothing was stored.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SavedInfoTest, SavedPasswordsAreFoundAndCleared)
{
    EXPECT_FALSE(totalcommon::isExistSavedAccountPwd()); // a missing file is an empty group
    totalcommon::clearSavedPassward();
    {
        // The scope ends before the checks because the QSettings destructor writes pending values
        // to the file.
        QSettings settings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("AccountPwd/teacher1"), QStringLiteral("cipher1"));
        settings.setValue(QStringLiteral("AccountPwd/teacher2"), QStringLiteral("cipher2"));
        settings.setValue(kSignKey, QStringLiteral("keep-me"));
    }
    EXPECT_TRUE(totalcommon::isExistSavedAccountPwd());
    totalcommon::clearSavedPassward();
    EXPECT_FALSE(totalcommon::isExistSavedAccountPwd());
    // Only the AccountPwd group goes. The sign lives in the same file, and clearing the whole file
    // would lose a stored fallback sign.
    EXPECT_EQ(storedSign(), QStringLiteral("keep-me"));
}

TEST_F(SavedInfoTest, AccountDataIsForTheUserAlone)
{
    const QString path = totalcommon::getSavedInfoFilePath();
    totalcommon::restrictSavedInfoFile(); // made when missing
    ASSERT_TRUE(QFile::exists(path));
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt adds the User bits for what the current user may do, on top of the Owner bits. They are
    // masked out, and what is left must be exactly owner read and write, 0600.
    EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), own);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("AccountPwd/13800001001"), QStringLiteral("cipher"));
    }
    // Writing through the settings keeps the file's access; widening it is mended by the next call.
    EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), own);
    // Widens 0600 to 0644, so the clearing call that follows has something to narrow, although its
    // main job is removing passwords.
    QFile(path).setPermissions(own | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    totalcommon::clearSavedPassward();
    EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), own);
}

TEST_F(SavedInfoTest, SignIsComputedOnceAndTrimmed)
{
    // Each part is trimmed before joining. Trimming only the joined text would leave the blank and
    // line end after 06EA, and the two blanks before WD, in the middle of the sign.
    useSource(QStringLiteral(" BFEBFBFF000906EA \n"), QStringLiteral("  WD-123 \n"));
    EXPECT_EQ(totalcommon::getUniqueSignForComputer(), QStringLiteral("BFEBFBFF000906EAWD-123"));
    EXPECT_EQ(totalcommon::getUniqueSignForComputer(), QStringLiteral("BFEBFBFF000906EAWD-123"));
    EXPECT_EQ(calls, 1); // the second call touched no device
    EXPECT_FALSE(QFile::exists(totalcommon::getSavedInfoFilePath())); // a hardware sign is not stored
}

TEST_F(SavedInfoTest, EitherPartAloneIsTheSign)
{
    // An empty part is left out and the other stands alone, so one answering device is enough and
    // no fallback gets stored.
    useSource(QStringLiteral("BFEBFBFF000906EA"), QString());
    EXPECT_EQ(totalcommon::getUniqueSignForComputer(), QStringLiteral("BFEBFBFF000906EA"));
    useSource(QString(), QStringLiteral("SERIAL9"));
    EXPECT_EQ(totalcommon::getUniqueSignForComputer(), QStringLiteral("SERIAL9"));
    EXPECT_FALSE(QFile::exists(totalcommon::getSavedInfoFilePath()));
}

TEST_F(SavedInfoTest, FallbackIsMadeOnceAndReadBack)
{
    // Parts made of blanks count as missing once trimmed. With both missing, a fallback of 32
    // lower-case hex digits is made and stored at once.
    useSource(QStringLiteral("  "), QStringLiteral("\n"));
    const QString first = totalcommon::getUniqueSignForComputer();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(storedSign(), first);

    // A later run (the sign in memory forgotten) reads the stored key back.
    useSource(QString(), QString());
    // Equality proves the read-back, since a newly made fallback would differ, as the replacement
    // further down does.
    EXPECT_EQ(totalcommon::getUniqueSignForComputer(), first);

    // A stored key is used as it is; an empty one is replaced.
    QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).setValue(kSignKey, QStringLiteral("stored"));
    // The source is replaced after the write because the stored key is consulted only when a sign
    // is computed. Without this the sign in memory, still the first one, would be returned.
    useSource(QString(), QString());
    EXPECT_EQ(totalcommon::getUniqueSignForComputer(), QStringLiteral("stored"));
    QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).setValue(kSignKey, QString());
    useSource(QString(), QString());
    const QString replaced = totalcommon::getUniqueSignForComputer();
    EXPECT_EQ(replaced.size(), 32);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(storedSign(), replaced);
}

TEST_F(SavedInfoTest, RealSignIsTheSameInEveryProcess)
{
    // Both children and this process share one configuration folder. Where the hardware tells
    // nothing, the sign is the stored fallback, and all three agree only if they find the same
    // file.
    const QMap<QString, QString> env{{QStringLiteral("XDG_CONFIG_HOME"), config.path()}};
    const QString a = testsupport::childResult(testsupport::appFolder(), {QStringLiteral("sign")}, env)
                          .value(QStringLiteral("sign"))
                          .toString();
    const QString b = testsupport::childResult(testsupport::appFolder(), {QStringLiteral("sign")}, env)
                          .value(QStringLiteral("sign"))
                          .toString();
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a, b);
    totalcommon::setComputerSignSource(nullptr);
    EXPECT_EQ(totalcommon::getUniqueSignForComputer(), a);
}

TEST(HardwareSignSource, ProcessorPartIsUpperCaseHexWords)
{
    const QString part = HardwareSignSource().processorPart();
#if defined(__x86_64__) || defined(__i386__)
    // Two to four words of eight digits, so 16, 24 or 32 characters. A word printed without its
    // leading zeros would break the length.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{8}){2,4}$")).match(part).hasMatch()) << part.toStdString();
    EXPECT_EQ(HardwareSignSource().processorPart(), part);
#else
    // Other processors give no part, so the sign then rests on the disk serial or the stored
    // fallback.
    EXPECT_TRUE(part.isEmpty());
#endif
}

namespace {

// A machine of our own: block devices in a sysfs tree and a udev database.
class FakeMachine
{
public:
    // Made up front so that a machine without disks has an empty block folder, which is a
    // different case from a missing one.
    FakeMachine() { QDir().mkpath(sys() + QStringLiteral("/block")); }

    QString sys() const { return m_root.path() + QStringLiteral("/sys"); }
    QString udev() const { return m_root.path() + QStringLiteral("/udev"); }

    // A disk; physical ones have a "device" folder.
    void disk(const QString &name, const QString &number, bool physical = true, bool removable = false)
    {
        const QString block = sys() + QStringLiteral("/block/") + name;
        QDir().mkpath(physical ? block + QStringLiteral("/device") : block);
        write(block + QStringLiteral("/dev"), number.toLatin1() + '\n');
        write(block + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
    }
    // The udev database names a block device's entry by its number, so 8:32 is in data/b8:32.
    // ID_SERIAL carries a Disk_ prefix, so a reader that took that line instead of ID_SERIAL_SHORT
    // would be noticed.
    void udevSerial(const QString &number, const QByteArray &serial)
    {
        write(udev() + QStringLiteral("/data/b") + number,
              "S:disk/by-id/x\nE:ID_MODEL=Disk\nE:ID_SERIAL=Disk_" + serial + "\nE:ID_SERIAL_SHORT=" + serial + "\n");
    }
    void file(const QString &relative, const QByteArray &bytes) { write(sys() + QStringLiteral("/block/") + relative, bytes); }

private:
    // Parent folders come first because opening a QFile does not create them. Writing the same
    // path again replaces its content.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir m_root;
};

} // namespace

TEST(HardwareSignSource, FirstPhysicalDiskThatTellsASerial)
{
    FakeMachine m;
    m.disk(QStringLiteral("loop0"), QStringLiteral("7:0"), false);
    m.file(QStringLiteral("loop0/serial"), "LOOPSERIAL\n");
    m.disk(QStringLiteral("sda"), QStringLiteral("8:0"), true, true); // a removable stick
    m.udevSerial(QStringLiteral("8:0"), "STICK");
    m.disk(QStringLiteral("sdb"), QStringLiteral("8:16"));              // tells nothing
    m.disk(QStringLiteral("sdc"), QStringLiteral("8:32"));
    m.udevSerial(QStringLiteral("8:32"), "  WD-WCC4E1234567  ");
    // sdc tells a serial in both places, and the udev one must win.
    m.file(QStringLiteral("sdc/device/serial"), "SYSFS-SERIAL\n");
    m.disk(QStringLiteral("sdd"), QStringLiteral("8:48"));
    m.udevSerial(QStringLiteral("8:48"), "LATER");

    // In name order the search passes loop0 (not physical), sda (removable) and sdb (no serial),
    // takes sdc and never gets to sdd's answer.
    HardwareSignSource source(m.sys(), m.udev());
    EXPECT_EQ(source.diskSerial().trimmed(), QStringLiteral("WD-WCC4E1234567"));
    EXPECT_EQ(source.serialOf(QStringLiteral("sdc")), QStringLiteral("WD-WCC4E1234567  ")); // leading blanks gone
}

TEST(HardwareSignSource, SysfsSerialAndUnitSerialPageWithoutUdev)
{
    FakeMachine m;
    m.disk(QStringLiteral("nvme0n1"), QStringLiteral("259:0"));
    m.file(QStringLiteral("nvme0n1/device/serial"), "   S4EWNX0N123456     \n");
    m.disk(QStringLiteral("sda"), QStringLiteral("8:0"));
    // A four-byte header whose last two bytes give the text length, 0x000a or 10: two blanks and
    // eight characters. The size 14 is passed because the leading zero byte would otherwise end
    // the array at once.
    m.file(QStringLiteral("sda/device/vpd_pg80"), QByteArray("\x00\x80\x00\x0a  Z1D2E3F4", 14));
    m.disk(QStringLiteral("vda"), QStringLiteral("254:0"));
    // This serial lies in the disk's own folder, not below device.
    m.file(QStringLiteral("vda/serial"), "VIRTIO-7");

    HardwareSignSource source(m.sys(), m.udev());
    EXPECT_EQ(source.serialOf(QStringLiteral("nvme0n1")).trimmed(), QStringLiteral("S4EWNX0N123456"));
    EXPECT_EQ(source.serialOf(QStringLiteral("sda")), QStringLiteral("Z1D2E3F4"));
    EXPECT_EQ(source.serialOf(QStringLiteral("vda")), QStringLiteral("VIRTIO-7"));
    EXPECT_EQ(source.diskSerial().trimmed(), QStringLiteral("S4EWNX0N123456")); // name order: nvme0n1 first
}

TEST(HardwareSignSource, NoDiskGivesAnEmptySerial)
{
    FakeMachine m;
    m.disk(QStringLiteral("loop0"), QStringLiteral("7:0"), false);
    m.disk(QStringLiteral("sda"), QStringLiteral("8:0"));
    // A serial of blanks only counts as none, and the result is empty even before the caller trims
    // it.
    m.file(QStringLiteral("sda/device/serial"), "   \n");
    EXPECT_TRUE(HardwareSignSource(m.sys(), m.udev()).diskSerial().isEmpty());
    EXPECT_TRUE(HardwareSignSource(m.sys() + QStringLiteral("/missing"), m.udev()).diskSerial().isEmpty());
}
