#include "baselayout.h"

#include "mainwindowstate.h"

#include <corekit/datasingleton.h>
#include <corekit/imoduleview.h>

#include <QWidget>

kxmoduleview::IModuleView *BaseLayout::viewOf(int moduleId)
{
    return mainwindowstate::moduleViews().value(moduleId, nullptr);
}

QWidget *BaseLayout::widgetOf(int moduleId)
{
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
