// The camera tests' cameras.
#include "camerafixture.h"

#include <camera/cameralist.h>

#include <QtGlobal>

#include <cstdlib>

namespace camerafixture {

namespace {
// "plain-camera" and the others are test cameras (moving pictures); the empty id comes second so
// that a name matching it would show; "/dev/null" is a device that cannot be opened.
const char *const kIds[] = {
    "plain-camera",
    "",
    "\\\\?\\usb#vid_046d&pid_0825&mi_00#6&2b6d1d8&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global",
    "\\\\?\\usb#vid_0c45&pid_6366&mi_00#7&1f0e2a1&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global",
    "prefix-\\\\?\\usb#vid_1111&pid_2222#cam3",
    "/dev/null",
};

struct SetUp
{
    SetUp()
    {
        QStringList ids;
        for (const char *id : kIds)
            ids << QString::fromLatin1(id);
        qputenv("TAVORA_TEST_CAMERAS", ids.join(QLatin1Char('|')).toUtf8());
    }
};
const SetUp setUp;
} // namespace

QStringList testCameraIds()
{
    QStringList ids;
    for (const char *id : kIds)
        ids << QString::fromLatin1(id);
    return ids;
}

int indexOf(const QString &id)
{
    const std::vector<camera::CameraEntry> cameras = camera::availableCameras();
    // From the end: the test cameras follow the machine's own.
    for (int i = int(cameras.size()) - 1; i >= 0; --i) {
        if (QString::fromStdString(cameras[size_t(i)].deviceName) == id)
            return i;
    }
    return -1;
}

QRgb groundOf(int testCamera)
{
    // As the capture layer paints them: one look after another, in list order.
    const QRgb grounds[] = {qRgb(0x1e, 0x3c, 0x8c), qRgb(0x1e, 0x78, 0x32), qRgb(0x8c, 0x1e, 0x28), qRgb(0x6e, 0x3c, 0x8c)};
    return grounds[testCamera % 4];
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace camerafixture
