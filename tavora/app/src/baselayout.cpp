/*
 * Finds module views by id in the shared table and hands them rectangles, so a layout can name a
 * feature without checking that it is present. Both forms of place end in the rectangle one, which
 * goes through viewOf, while sizes and raising go through widgetOf; an id without a view is passed
 * over silently.
 */
#include "baselayout.h"

#include "mainwindowstate.h"

#include <app/moduleids.h>

#include <corekit/datasingleton.h>
#include <corekit/imoduleview.h>

#include <QWidget>

kxmoduleview::IModuleView *BaseLayout::viewOf(int moduleId)
{
    return mainwindowstate::moduleViews().value(moduleId, nullptr);
}

QWidget *BaseLayout::widgetOf(int moduleId)
{
    // A dynamic_cast of null gives null, so an id without a view needs no test of its own here.
    return dynamic_cast<QWidget *>(viewOf(moduleId));
}

QSize BaseLayout::viewSize(int moduleId)
{
    const QWidget *widget = widgetOf(moduleId);
    return widget ? widget->size() : QSize(0, 0);
}

void BaseLayout::place(int moduleId, const QRect &rect, Raise raise)
{
    kxmoduleview::IModuleView *view = viewOf(moduleId);
    if (!view)
        return;
    view->setViewGeometry(rect.x(), rect.y(), rect.width(), rect.height());
    if (raise == Raise::Yes)
        BaseLayout::raise(moduleId);
}

void BaseLayout::place(int moduleId, const QPoint &pos, Raise raise)
{
    place(moduleId, QRect(pos, QSize(0, 0)), raise);
}

void BaseLayout::raise(int moduleId)
{
    if (QWidget *widget = widgetOf(moduleId))
        widget->raise();
}

QRect BaseLayout::titleRect()
{
    return DataSingleton::Instance()->getClassTitleRect();
}

void BaseLayout::placeAroundBoard(const QRect &cw)
{
    place(ModuleId::PageThumbnails, QRect(cw.x() - 170, cw.y() + 75, 0, cw.height() - 150), Raise::Yes);
    place(ModuleId::ThumbnailToggle, QRect(cw.x() - 18, cw.y() + cw.height() - 60, 18, 50), Raise::Yes);
    place(ModuleId::GoToPageBar, QPoint(cw.x() + cw.width() / 2 - 70, cw.y() + cw.height() + 5));
    place(ModuleId::BoardSwitch, QRect(cw.x() - 50, cw.y() + 10, 40, cw.height()));
    // Centred by its present width, yet handed the board's size: a view 200 wide over a board 800
    // wide at x 100 starts at 400.
    place(ModuleId::ClassBegin,
          QRect((cw.width() - viewSize(ModuleId::ClassBegin).width()) / 2 + cw.x(), cw.y() + 10, cw.width(), cw.height()),
          Raise::Yes);
    place(ModuleId::RecordingTime, QPoint(titleRect().right() + 10, 25));
}
