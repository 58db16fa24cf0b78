// Helpers of the shared utilities' tests: files with chosen times, the ini file and the class state
// of the test process, and the pictures that the widgets' callers would pass.
#pragma once

#include <corekit/globalenum.h>

#include <testsupport/inivalue.h>

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace commontest {

// Writes the file (with its folders) and gives it the modification time.
void writeFile(const QString &path, const QDateTime &modified = QDateTime());

// The file names in the folder, sorted.
QStringList fileNames(const QString &folder);

// A key of the shared ini file for the scope of the object; removed again afterwards.
using testsupport::IniValue;

// The class state for the scope of the object, and the main window held by the live-class state.
class ClassState
{
public:
    ClassState(GlobalEnum::ClassType type, GlobalEnum::ClassRecordingMode mode, QWidget *mainWindow = nullptr);
    ~ClassState();
};

// The client type for the scope of the object.
class ClientType
{
public:
    explicit ClientType(int type);
    ~ClientType();

private:
    int m_previous;
};

// The courseware area of the live-class state for the scope of the object.
class CoursewareArea
{
public:
    explicit CoursewareArea(const QRect &area);
    ~CoursewareArea();

private:
    QRect m_previous;
};

// A picture file drawn for the tests, by name: "combo.png" (160 x 32, a box with a chevron),
// "slider_bg.png" and "slider_fg.png" (200 x 16 tracks), "slider_handle.png" (16 x 16),
// "tool_normal.png", "tool_hover.png", "tool_pressed.png" (30 x 34, red, green and blue),
// "line_edit.png" (270 x 40), "tip.png" (180 x 44), "scroll_bg.png" (60 x 60 panel),
// "pen_normal.png", "pen_hover.png", "pen_pressed.png" (30 x 34, a tool button's states).
QString testPicture(const QString &name);

// What the widget paints itself, over transparency (no window background).
QImage paintedAlone(QWidget &widget, bool withChildren = false);
// The smallest rectangle of pixels that match; invalid when none does.
QRect inkBox(const QImage &image, const std::function<bool(const QColor &)> &matches);
// Pixels of exactly that colour.
int countColor(const QImage &image, const QColor &color);

} // namespace commontest
