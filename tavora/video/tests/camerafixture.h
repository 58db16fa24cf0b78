// The test cameras of the camera tests: ids in the forms the program's camera names take, set for
// the process before any camera list is read.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace camerafixture {

// The test cameras' ids, in list order (after the machine's own cameras, if any).
QStringList testCameraIds();
// The list index of a camera id.
int indexOf(const QString &id);
// The ground colour of a test camera's picture, by its position in testCameraIds().
QRgb groundOf(int testCamera);
// Whether two colours are near each other.
bool near(QRgb a, QRgb b, int tolerance = 40);

} // namespace camerafixture
