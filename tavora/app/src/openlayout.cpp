/*
 * Lays out the open class: the board with the views around it, the right column, the camera
 * windows and the marks at the corners of the recording area. setLayoutRect stores the areas and
 * the recording rectangle, and relayout reads them back, so it has to run first. The board's areas
 * are in the main window's coordinates, the recording rectangle in those of the screen. Where
 * views overlap, the order of the raise calls in relayout decides which lies on top.
 */
#include "openlayout.h"

#include "layoutrules.h"
#include "mainwindowstate.h"

#include <app/moduleids.h>

#include <common/classmode.h>

#include <corekit/datasingleton.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace layoutrules;

void OPENLayout::setLayoutRect(QRect windowRect)
{
    const int W = mainwindowstate::width();
    const int H = mainwindowstate::height();
    // With a window of 1920 by 1040 the board is 1220 by 920 at (168, 80). The tool bar then
    // stands at x 1403, the page bar at (1368, 920), and the right column starts at x 1565 and is
    // 920 high.
    m_courseware = coursewareRect(W, H, Corner::RoundWhenWide);
    const QRect &cw = m_courseware;
    m_rightColumn = QRect(W - RightMargin - ColumnWidth, TopMargin, ColumnWidth, H - TopMargin - BottomMargin - 10);
    m_toolBar = QPoint(cw.x() + cw.width() + 15, cw.y());
    m_pageBar = QPoint(cw.x() + cw.width() - 20, H - 120);

    DataSingleton *data = DataSingleton::Instance();
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    // The window's position is taken once, here; if the window moves later, the stored recording
    // rectangle does not follow.
    const QWidget *mainWindow = data->m_pTopWidget;
    data->setRectScreenRecording(openRecordingRect(data->getClassRecordingMode(), windowRect, screens,
                                                   mainWindow ? mainWindow->pos() : QPoint(0, 0), cw,
                                                   data->getRectScreenRecording()));
}

void OPENLayout::relayout()
{
    DataSingleton *data = DataSingleton::Instance();
    // Rectangle and mode are read anew on each call, so a value stored since setLayoutRect takes
    // effect, while the board's areas stay as computed.
    const QRect rec = data->getRectScreenRecording();
    const int mode = data->getClassRecordingMode();
    const QRect &cw = m_courseware;
    const QRect title = titleRect();
    // The row under the board hangs on this point. For a board of 1220 by 920 at (168, 80) it is
    // (168, 1003), which puts the microphone level at x 273, the camera switcher at 390, the
    // screen-shot button at 1188 and the publish button at 1268.
    const QPoint below(cw.x(), cw.y() + cw.height() + 3);

    place(ModuleId::Courseware, cw);
    place(ModuleId::DrawingToolBar, m_toolBar);
    place(ModuleId::PageBar, m_pageBar);
    placeCameraWindows(mode, rec);
    // Raised after the cameras, so the chat covers a camera window that has the same parent.
    place(ModuleId::Chat, m_rightColumn, Raise::Yes);
    placeAroundBoard(cw);
    place(ModuleId::Questionnaire, QPoint(title.right() + 240, 25));
    place(ModuleId::UndoRedo, QPoint(title.right() + 340, 25));
    place(ModuleId::CoursewareRefresh, below);
    place(ModuleId::ScreenShotButton, below + QPoint(cw.width() - 200, 0));
    place(ModuleId::ScreenShotResult, QPoint(cw.x() + cw.width() + 3, cw.y() + cw.height() - 54));
    place(ModuleId::PublishQuestion, below + QPoint(cw.width() - 120, 0));
    place(ModuleId::InteractiveQuestionIndex, QPoint(cw.x() + cw.width() - 400, cw.y() + cw.height()));
    place(ModuleId::TeacherMicLevel, below + QPoint(105, 0));
    place(ModuleId::SecondCameraSwitcher, below + QPoint(222, 0));
    // The second camera covers the board in window mode and fills the second screen in full mode;
    // in other modes, or without a second screen, it stays where it is.
    if (mode == GlobalEnum::RecordingWindow) {
        place(ModuleId::SecondCameraView, cw);
    } else if (mode == GlobalEnum::RecordingFull) {
        if (const QScreen *second = data->getSecondScreen())
            place(ModuleId::SecondCameraView, second->geometry());
    }
    // Comes after the other raises, so the marks are not covered by views raised earlier.
    placeFrame(rec);
    place(ModuleId::VideoTab, QRect(cw.x() + cw.width(), cw.y() + cw.height() - 150, 26, 76));
}

void OPENLayout::placeCameraWindows(int mode, const QRect &recording)
{
    const bool partner = corekit::isRecordingWithPartner();
    const QScreen *first = QGuiApplication::screens().value(0);
    const QPoint topRight = first ? first->geometry().topRight() : QPoint();

    // The teacher's camera keeps any place it has been given or moved to.
    const QWidget *teacher = widgetOf(ModuleId::TeacherCamera);
    // The position (0, 0) counts as not placed yet. A view that is no widget has no position to
    // ask for, so it is placed on every relayout.
    if (viewOf(ModuleId::TeacherCamera) && (!teacher || teacher->pos() == QPoint(0, 0))) {
        if (auto rect = openCameraRect(mode, partner, recording, topRight, viewSize(ModuleId::TeacherCamera), 0))
            place(ModuleId::TeacherCamera, *rect);
    }
    // Raised even when its place was kept.
    raise(ModuleId::TeacherCamera);

    const QSize student = viewSize(ModuleId::CoStreamingStudent);
    // Lowered by its own height plus 10, so it clears a teacher's window of the same height: at
    // 180 high it starts 190 further down. Unlike the teacher's camera it is put back on each
    // relayout, even if it was moved.
    if (auto rect = openCameraRect(mode, partner, recording, topRight, student, student.height() + 10))
        place(ModuleId::CoStreamingStudent, *rect);
    raise(ModuleId::CoStreamingStudent);
}

void OPENLayout::placeFrame(const QRect &rec)
{
    // The eight pieces bracket the four corners; they take their rectangles as they are.
    const QRect pieces[] = {
        QRect(rec.x(), rec.y(), 100, 4),                      // 19
        QRect(rec.x(), rec.y(), 4, 100),                      // 20
        QRect(rec.right() - 100, rec.y(), 100, 4),            // 21
        QRect(rec.right() - 4, rec.y(), 4, 100),              // 22
        QRect(rec.x(), rec.bottom() - 4, 100, 4),             // 23
        QRect(rec.x(), rec.bottom() - 100, 4, 100),           // 24
        QRect(rec.right() - 100, rec.bottom() - 4, 100, 4),   // 25
        QRect(rec.right() - 4, rec.bottom() - 100, 4, 100),   // 26
    };
    for (int id = ModuleId::FrameFirst; id <= ModuleId::FrameLast; ++id) {
        if (QWidget *piece = widgetOf(id)) {
            // The id is the index, so the order of the array must follow the ids, and the range
            // from FrameFirst to FrameLast may not exceed its eight entries.
            piece->setGeometry(pieces[id - ModuleId::FrameFirst]);
            piece->raise();
        }
    }
}
