// DeviceSetting: the engine's device lists as guid -> name, the camera-id prefix, the beauty switch
// and preset read from tavora.ini once, the level setters' record, and the chosen and the second
// camera among the program's camera list (test cameras of TAVORA_TEST_CAMERAS).
#include <pusherlink/devicesetting.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>

#include <corekit/corekit.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QVariantList>

// Checks one process-wide settings record through tables of cases and a few direct sequences. The
// two static helpers are called without the record; the remaining tests all work on the object
// that instance() returns, so what one test sets is still there in the next. Their order therefore
// counts: the test that writes the ini must make the record, and the level test expects the preset
// loaded there. Reports are read back from the log, and cameras are supplied through an
// environment variable.
TEST(DeviceSetting, ParseDeviceList)
{
    using Map = QMap<QString, QString>;
    struct Case
    {
        const char *name;
        QVariantMap list;
        Map expected;
    };
    // Only the first case gives a length, yet the others are parsed too. Pairs are formed by
    // position as far as both lists reach: with guids x, y, z and names X, Y, the guid z is left
    // out.
    const Case cases[] = {
        {"parallel lists", {{"guid", QVariantList{"b", "a"}}, {"name", QVariantList{"B", "A"}}, {"length", 2}},
         {{"a", "A"}, {"b", "B"}}},
        {"three guids, two names", {{"guid", QVariantList{"x", "y", "z"}}, {"name", QVariantList{"X", "Y"}}},
         {{"x", "X"}, {"y", "Y"}}},
        {"a repeated guid keeps the later name", {{"guid", QVariantList{"x", "x"}}, {"name", QVariantList{"first", "second"}}},
         {{"x", "second"}}},
        {"no names", {{"guid", QVariantList{"x"}}}, {}},
        {"null entries", {{"guid", QVariant()}, {"name", QVariant()}}, {}},
        {"nothing", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The map starts with an entry of its own, which shows that parsing adds to the caller's
        // map and does not clear it, even when the list yields nothing.
        Map out{{"kept", "from before"}};
        DeviceSetting::parseDeviceList(c.list, out);
        Map expected = c.expected;
        expected.insert("kept", "from before");
        EXPECT_EQ(out, expected);
    }
}

TEST(DeviceSetting, CameraIdWithoutPrefix)
{
    struct Case
    {
        const char *id;
        const char *expected;
    };
    // The prefix is 12 characters long and is matched with its case. In the second case those 12
    // are "x@device:pnp", which is why a colon is left in front of "camera".
    const Case cases[] = {
        {"@device:pnp:\\\\?\\usb#vid_046d", "\\\\?\\usb#vid_046d"},
        {"x@device:pnp:camera", ":camera"},   // contained elsewhere: still the first 12 characters go
        {"@device:pnp:", ""},
        {"test-camera-red", "test-camera-red"},
        {"@DEVICE:PNP:cam", "@DEVICE:PNP:cam"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceSetting::cameraIdWithoutPrefix(QString::fromLatin1(c.id)), QString::fromLatin1(c.expected)) << c.id;
}

TEST(DeviceSetting, OneRecordWithTheBeautySwitchOfTheIni)
{
    // Read when the record is made, on the first instance() call of the process.
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/camera/beauty"), 1);
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/camera/selectitem"), 2);
    // Both ini values have to be written before this call; an earlier instance() in the process
    // would have fixed the switch and the preset already.
    DeviceSetting *record = DeviceSetting::instance();
    EXPECT_EQ(DeviceSetting::instance(), record);
    EXPECT_TRUE(record->isBeautyEnabled());
    // Preset 2 of the five, as floats.
    EXPECT_EQ(record->finenessLevel(), float(0.43786981));
    // EXPECT_EQ compares exactly, so the expected double is narrowed to float first, as the stored
    // level was.
    EXPECT_EQ(record->rubbyLevel(), float(0.50295959));
    EXPECT_EQ(record->brightnessLevel(), float(0.71597635));
    EXPECT_EQ(record->beautyLevel(), float(0.03550295));
    // The ini now contradicts the record: a getter that went back to the file would answer false.
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/camera/beauty"), 0);
    EXPECT_TRUE(DeviceSetting::instance()->isBeautyEnabled()) << "read once";

    // Key 3 has an empty list, so the comparison also fails if empty entries are dropped.
    const DeviceSetting::DeviceMap lists{{1, {{"cam-a", "Camera A"}}}, {3, {}}};
    record->setDeviceMap(lists);
    EXPECT_EQ(record->deviceMap(), lists);
    record->setDeviceMap({});
    EXPECT_TRUE(record->deviceMap().isEmpty()) << "replaced as a whole";
}

TEST(DeviceSetting, LevelSettersReportTheWholeSet)
{
    DeviceSetting *record = DeviceSetting::instance();
    // The mark cuts off whatever was logged before, so that only the records of these four setters
    // are counted.
    const qint64 mark = reportlog::mark();
    // Quarters have an exact binary form, so the levels come back from the JSON unchanged.
    record->setFinenessLevel(0.25f);
    record->setRubbyLevel(0.5f);
    record->setBrightnessLevel(0.75f);
    record->setBeautyLevel(1.0f);
    const QList<QJsonObject> records = reportlog::since(mark, QStringLiteral("FLAG"));
    // Stops the test here on a wrong count, since first() and last() must not be called on an
    // empty list.
    ASSERT_EQ(records.size(), 4);
    const QJsonObject last = records.last().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(last.value(QStringLiteral("name")).toString(), QStringLiteral("BeautySetting"));
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("finenessLevel")).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("rubbyLevel")).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("brightnessLevel")).toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("beautyLevel")).toDouble(), 1.0);
    // The first record was written when only the fineness had changed, so the rubby level is still
    // that of preset 2, widened from float to double.
    const QJsonObject first = records.first().value(QStringLiteral("content")).toObject();
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("rubbyLevel")).toDouble(), double(float(0.50295959))) << "the others as they were";
}

TEST(DeviceSetting, SelectedAndSecondCamera)
{
    // The machine's own cameras would stand before the test cameras.
    qputenv("TAVORA_TEST_CAMERAS", "0");
    if (!CameraInfo::availableCameras().isEmpty())
        GTEST_SKIP() << "this machine has cameras of its own";
    struct Case
    {
        const char *what;
        const char *cameras;
        const char *cameraId;
        const char *selected;
        const char *second;
    };
    // Cameras are separated by "|", with an optional text after "=" that makes a camera unusable
    // when it contains "6vodiz" in lower case. A picked id is returned as it is, without a look at
    // the list. The second camera is the first usable one whose name differs from the selected:
    // with cam-b picked from cam-a and cam-b, it is cam-a.
    const Case cases[] = {
        {"the first is selected, the second is the other", "cam-a|cam-b", "", "cam-a", "cam-b"},
        {"an unusable camera is passed over", "virt=6vodiz virtual|cam-b|cam-c", "", "cam-b", "cam-c"},
        {"a picked camera", "cam-a|cam-b", "cam-b", "cam-b", "cam-a"},
        {"a picked camera with the prefix is another name", "cam-a|cam-b", "@device:pnp:cam-a", "@device:pnp:cam-a", "cam-a"},
        {"one camera: the second is the first usable", "cam-a", "", "cam-a", "cam-a"},
        {"only unusable cameras: the default", "v1=6vodiz one|v2=6vodiz two", "", "v1", "v1"},
        {"case matters", "v1=6VODIZ one|cam-b", "", "v1", "cam-b"},
    };
    DeviceSetting *record = DeviceSetting::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same record serves all cases, so the expectations hold only if the camera list is
        // read anew after each change of the variable.
        qputenv("TAVORA_TEST_CAMERAS", c.cameras);
        // An empty id also removes the pick of the case before.
        record->setCameraId(QString::fromLatin1(c.cameraId));
        EXPECT_EQ(record->selectedCameraName(), QString::fromLatin1(c.selected));
        EXPECT_EQ(record->secondCameraInfo().deviceName(), QString::fromLatin1(c.second));
    }
    qputenv("TAVORA_TEST_CAMERAS", "0");
    record->setCameraId(QString());
    EXPECT_TRUE(DeviceSetting::firstUsableCamera().isNull()) << "no camera at all: a null default";
    EXPECT_TRUE(record->selectedCameraName().isEmpty());
    qunsetenv("TAVORA_TEST_CAMERAS");
}
