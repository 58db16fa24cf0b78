/*
 * Lays out the modules from the main window's current size. setLayoutRect computes and stores the
 * rectangles and hands the recording rectangle to DataSingleton; relayout only applies the stored
 * ones, so setLayoutRect has to run first and again after a resize.
 */
#include "ovnlayout.h"

#include "layoutrules.h"
#include "mainwindowstate.h"

#include <app/moduleids.h>

#include <corekit/datasingleton.h>

using namespace layoutrules;

void OVNLayout::setLayoutRect(QRect)
{
    const int W = mainwindowstate::width();
    const int H = mainwindowstate::height();
    m_courseware = coursewareRect(W, H, Corner::Truncate);
    const QRect &cw = m_courseware;
    const int column = W - RightMargin - ColumnWidth;
    m_teacherVideo = QRect(column, TopMargin, ColumnWidth, BigVideoHeight);
    // The height leaves out the video and the 10 pixel gap, so the chat ends at H - BottomMargin.
    m_chat = QRect(column, TopMargin + BigVideoHeight + 10, ColumnWidth,
                   H - TopMargin - BottomMargin - BigVideoHeight - 10);
    m_toolBar = QPoint(cw.x() + cw.width() + 15, cw.y());
    m_pageBar = QPoint(cw.x() + cw.width() - 20, H - 120);

    const int left = cw.x() - 45;
    const int top = cw.y() - 10;
    // Width and height are far edge minus origin, with 20 pixels added beyond the column and below
    // the chat.
    DataSingleton::Instance()->setRectScreenRecording(
        QRect(left, top, m_teacherVideo.x() + ColumnWidth - left + 20, m_chat.y() + m_chat.height() - top + 20));
}

void OVNLayout::relayout()
{
    const QRect &cw = m_courseware;
    place(ModuleId::Courseware, cw);
    place(ModuleId::DrawingToolBar, m_toolBar);
    place(ModuleId::PageBar, m_pageBar);
    place(ModuleId::TeacherCamera, m_teacherVideo);
    place(ModuleId::Chat, m_chat, Raise::Yes);
    placeAroundBoard(cw);
    place(ModuleId::VideoTab, QRect(cw.x() + cw.width(), cw.y() + cw.height() - 150, 26, 76));
}
