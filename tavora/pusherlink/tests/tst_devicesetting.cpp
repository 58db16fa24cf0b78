// DeviceSetting: the engine's device lists as guid -> name, the camera-id prefix, the beauty switch
// read from tavora.ini once.
#include <pusherlink/devicesetting.h>

#include <testsupport/qtprinters.h>

#include <corekit/corekit.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QVariantList>

TEST(DeviceSetting, ParseDeviceList)
{
    using Map = QMap<QString, QString>;
    struct Case
    {
        const char *name;
        QVariantMap list;
        Map expected;
    };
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
    DeviceSetting *record = DeviceSetting::instance();
    EXPECT_EQ(DeviceSetting::instance(), record);
    EXPECT_TRUE(record->isBeautyEnabled());
    CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/camera/beauty"), 0);
    EXPECT_TRUE(DeviceSetting::instance()->isBeautyEnabled()) << "read once";

    const DeviceSetting::DeviceMap lists{{1, {{"cam-a", "Camera A"}}}, {3, {}}};
    record->setDeviceMap(lists);
    EXPECT_EQ(record->deviceMap(), lists);
    record->setDeviceMap({});
    EXPECT_TRUE(record->deviceMap().isEmpty()) << "replaced as a whole";
}
