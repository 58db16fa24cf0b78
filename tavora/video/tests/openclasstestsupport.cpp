// The open-class window tests' helpers.
#include "openclasstestsupport.h"

#include <video/kxcameraview.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

namespace openclasstest {

void useCameras(const QStringList &cameras)
{
    // Ids are joined by a bar, so {"a", "b=Desk"} becomes "a|b=Desk" and an id cannot hold a bar
    // itself. The variable belongs to the process and stays set until the next call.
    qputenv("TAVORA_TEST_CAMERAS", cameras.join(QLatin1Char('|')).toUtf8());
}

QColor groundOf(int position)
{
    // As the capture layer paints its test cameras: one look after another, in list order.
    const QRgb grounds[] = {qRgb(0x1e, 0x3c, 0x8c), qRgb(0x1e, 0x78, 0x32), qRgb(0x8c, 0x1e, 0x28), qRgb(0x6e, 0x3c, 0x8c)};
    // Position 5 gives index 1, the same green as position 1; a position must not be negative.
    return QColor(grounds[position % 4]);
}

bool showsGround(KXCameraView *view, const QColor &ground, int timeoutMs)
{
    QImage last;
    const bool shown = testsupport::waitUntil([&] {
        const QImage picture = view->grabFramebuffer();
        last = picture;
        if (picture.isNull())
            return false;
        // More than half of the pixels must match: a 640x360 picture has 230400 and needs 115201.
        return widgetprobe::countNear(picture, picture.rect(), ground, 40) > picture.width() * picture.height() / 2;
    }, timeoutMs);
    if (!shown)
        last.save(QStringLiteral("/tmp/i50/last.png"));
    return shown;
}

Filter filterOf(KXCameraView *view)
{
    view->grabFramebuffer(); // a paint with the current values
    Filter filter;
    // The uniforms can be read only while the view's context is current. The paint above has to
    // come first, since the program keeps the values of its last use.
    view->makeCurrent();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    const GLuint program = view->programId();
    float texelWidth = 0;
    gl->glGetUniformfv(program, gl->glGetUniformLocation(program, "texelWidthOffset"), &texelWidth);
    gl->glGetUniformfv(program, gl->glGetUniformLocation(program, "brightness"), &filter.brightness);
    view->doneCurrent();
    // The offset is a fraction of the picture's width, so the width turns it back into pixels:
    // 0.005 at 400 wide is a step of 2.
    filter.step = texelWidth * float(view->width());
    return filter;
}

void exposeWithPointer(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return;
    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(window, QPoint(2, 2));
}

void leave(QWidget *window)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(window, &event);
}

PublicClassQueryHandsUpUserList page(int firstNumber, int count, int total)
{
    PublicClassQueryHandsUpUserList record;
    // page(21, 20, 45) gives 3021 to 3040 with a total of 45; the total is not checked against the
    // count.
    for (int n = firstNumber; n < firstNumber + count; ++n) {
        HandsUpUserInfo student;
        student.user_id = QString::number(3000 + n);
        student.nickname = QStringLiteral("Student %1").arg(n);
        student.on_stage_times = quint32(n % 3);
        record.user_list.append(student);
    }
    record.total_num = quint32(total);
    return record;
}

} // namespace openclasstest
