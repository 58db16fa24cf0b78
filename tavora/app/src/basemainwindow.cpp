/*
 * Runs the frameless window, takes the features' views in as its children and positions them. A
 * view enters through addModuleView, which files it in the process-wide table and reparents it;
 * placeFixedViews reads that table, places the window's own views and leaves the rest to the
 * layout. setWindowRect has to come before setClassType, because the layout takes its areas from
 * the width and height stored there; the constructor makes the first such call. Settings, closing
 * and the teacher's keys leave as signals.
 */
#include "basemainwindow.h"

#include "mainwindowstate.h"
#include "openlayout.h"
#include "ovnlayout.h"
#include "ovslayout.h"

#include <app/moduleids.h>

#include <common/background.h>
#include <common/windowoperation.h>

#include <corekit/commonconstants.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <corekit/imoduleview.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int TitleBandHeight = 80;
const QColor TitleBandColour(215, 243, 251);

QWidget *widgetOf(kxmoduleview::IModuleView *view)
{
    return dynamic_cast<QWidget *>(view);
}

void placeAt(kxmoduleview::IModuleView *view, const QRect &rect)
{
    view->setViewGeometry(rect.x(), rect.y(), rect.width(), rect.height());
}

} // namespace

BaseMainWindow::BaseMainWindow(QWidget *parent)
    : QWidget(parent)
{
    m_pWindowOperation = new WindowOperation(this);
    // Filed like a feature's view, because placeFixedViews looks the strip up in the table and not
    // through the member.
    mainwindowstate::moduleViews().insert(ModuleId::WindowButtons, m_pWindowOperation);
    connect(m_pWindowOperation, &WindowOperation::doSetting, this, &BaseMainWindow::doSetting);
    connect(m_pWindowOperation, &WindowOperation::doClose, this, &BaseMainWindow::doClose);
    // Adding the flag to the present state, instead of replacing it, lets a maximized window come
    // back maximized.
    connect(m_pWindowOperation, &WindowOperation::doResize, this,
            [this] { setWindowState(windowState() | Qt::WindowMinimized); });
    setWindowTitle(ProgramName::MainWindowTitle);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the rectangle is null, and W and H become 0.
    setWindowRect(screen ? screen->availableGeometry() : QRect());
}

BaseMainWindow::~BaseMainWindow()
{
    // The strip dies with the window: the process-wide table must not keep it.
    mainwindowstate::moduleViews().remove(ModuleId::WindowButtons, m_pWindowOperation);
}

void BaseMainWindow::setWindowRect(const QRect &rect)
{
    m_windowRect = rect;
    setGeometry(rect);
    mainwindowstate::width() = rect.width();
    mainwindowstate::height() = rect.height();
    const int W = rect.width();
    const int H = rect.height();
    resize(W, H);

    // The 110 is the 80 above and 30 below. For a window of 1920 by 1040 the panels are 930 high,
    // and the right one is 1535 wide and ends at x 1845, 75 short of the edge.
    m_leftPanel = QRect(100, 80, 195, H - 110);
    m_rightPanel = QRect(310, 80, W - 385, H - 110);

    delete m_pBackground;
    m_pBackground = new Background(W, H - 58, this);
    // A child made after its window is on screen stays hidden until it is shown, which is the case
    // for any later call of setWindowRect on a visible window.
    m_pBackground->show();
    m_pBackground->raise();
    m_pBackground->move(0, 58);
}

kxmoduleview::IModuleView *BaseMainWindow::addModuleView(ModuleViewInfo *info)
{
    if (!info)
        return nullptr;
    // insert never replaces an entry: a view added twice stands twice, and one removeModuleView
    // takes both out, since remove drops every matching pair.
    mainwindowstate::moduleViews().insert(info->moduleId, info->view);
    if (QWidget *widget = widgetOf(info->view)) {
        // The open class's teacher camera floats over the desktop as a window of its own.
        const bool ownWindow = info->moduleId == ModuleId::TeacherCamera
                               && DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOpen;
        // A change of parent hides the widget, so show has to follow. The class type is read at
        // this moment, so it must be stored before the teacher's camera is added, or the camera
        // becomes a child of the window.
        widget->setParent(ownWindow ? nullptr : this);
        widget->show();
        if (info->moduleId == ModuleId::Chat)
            widget->raise();
    }
    // Without the request the view keeps its own geometry until the next placeFixedViews.
    if (info->relayoutNeeded)
        placeFixedViews();
    return info->view;
}

void BaseMainWindow::removeModuleView(ModuleViewInfo *info)
{
    // Id and view must match as a pair; a record whose view is no longer filed under its id leaves
    // the widget untouched.
    if (!info || !mainwindowstate::moduleViews().contains(info->moduleId, info->view))
        return;
    mainwindowstate::moduleViews().remove(info->moduleId, info->view);
    if (QWidget *widget = widgetOf(info->view)) {
        // Once detached, the widget is no longer deleted together with the window.
        widget->setParent(nullptr);
        widget->hide();
    }
}

void BaseMainWindow::removeModuleViews(int moduleId)
{
    ModuleViewTable &table = mainwindowstate::moduleViews();
    if (!table.contains(moduleId))
        return;
    for (kxmoduleview::IModuleView *view : table.values(moduleId)) {
        QWidget *widget = widgetOf(view);
        if (!widget)
            continue;
        // The recording frame's pieces stay children while hidden; their owner deletes them.
        if (!ModuleId::isFramePiece(moduleId))
            widget->setParent(nullptr);
        widget->hide();
    }
    // Done by id after the loop, so that views which are no widgets, skipped above, are forgotten
    // too.
    table.remove(moduleId);
}

void BaseMainWindow::clearModuleViews()
{
    mainwindowstate::moduleViews() = ModuleViewTable();
}

void BaseMainWindow::setClassType(int classType)
{
    // Cleared first, so that a type without a layout leaves the pointer null; the places that use
    // the layout test for that.
    m_pLayout.reset();
    switch (classType) {
    case GlobalEnum::ClassTypeOVN:
        m_pLayout = std::make_unique<OVNLayout>();
        break;
    case GlobalEnum::ClassTypeOVS:
        m_pLayout = std::make_unique<OVSLayout>();
        break;
    case GlobalEnum::ClassTypeOpen:
        m_pLayout = std::make_unique<OPENLayout>();
        break;
    default:
        break;
    }
    if (m_pLayout)
        m_pLayout->setLayoutRect(geometry());
}

void BaseMainWindow::showSettingButton(bool show)
{
    // Uses the member, so it still works after clearModuleViews has dropped the strip's entry. The
    // width is read after the button is switched, so the right edge holds even if the strip's
    // width changes: W 1920 and a strip 300 wide give x 1615.
    m_pWindowOperation->showSettingButton(show);
    m_pWindowOperation->setViewGeometry(mainwindowstate::width() - m_pWindowOperation->width() - 5, 5, 0, 0);
}

void BaseMainWindow::placeFixedViews()
{
    const ModuleViewTable &table = mainwindowstate::moduleViews();
    const int W = mainwindowstate::width();
    if (kxmoduleview::IModuleView *title = table.value(ModuleId::ClassTitle, nullptr)) {
        placeAt(title, QRect(260, 0, 0, 0));
        if (QWidget *widget = widgetOf(title)) {
            // lower orders a widget among its parent's children, so the window must be the parent
            // first.
            adopt(widget);
            widget->lower();
        }
    }
    if (kxmoduleview::IModuleView *strip = table.value(ModuleId::WindowButtons, nullptr)) {
        QWidget *widget = widgetOf(strip);
        placeAt(strip, QRect(W - (widget ? widget->width() : 0) - 5, 5, 0, 0));
        if (widget) {
            // Shown before the adoption, because adopt brings back only a widget that was not
            // hidden.
            widget->show();
            adopt(widget);
            widget->lower();
        }
    }
    if (kxmoduleview::IModuleView *personal = table.value(ModuleId::PersonalPanel, nullptr))
        placeAt(personal, m_leftPanel);
    if (kxmoduleview::IModuleView *schedule = table.value(ModuleId::SchedulePage, nullptr))
        placeAt(schedule, m_rightPanel);
    if (kxmoduleview::IModuleView *icon = table.value(ModuleId::UserIcon, nullptr)) {
        placeAt(icon, QRect(10, 3, 0, 0));
        if (QWidget *widget = widgetOf(icon))
            widget->lower();
    }
    if (m_pLayout)
        m_pLayout->relayout();
}

// Asks isHidden and not isVisible: a child of a window that is not on screen yet is invisible
// without having been hidden, and must still be shown afterwards.
void BaseMainWindow::adopt(QWidget *widget)
{
    if (widget->parentWidget() == this)
        return;
    // A new parent hides a widget; one that was not hidden on purpose is shown again.
    const bool shown = !widget->isHidden();
    widget->setParent(this);
    if (shown)
        widget->show();
}

void BaseMainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // The background child starts at y 58, so it lies over the last 22 rows of this band.
    painter.fillRect(QRect(0, 0, mainwindowstate::width(), TitleBandHeight), TitleBandColour);
    if (m_pLayout)
        m_pLayout->paintLayout(this);
}

void BaseMainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_pLayout)
        m_pLayout->resizeLayout(this);
}

void BaseMainWindow::keyPressEvent(QKeyEvent *event)
{
    // For anyone but the teacher the function keys get QWidget's ordinary handling, as do the
    // teacher's other keys.
    if (!DataSingleton::Instance()->isTeacher()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F2:
        emit doScreenShot(true);
        break;
    case Qt::Key_F4:
        emit doScreenShot(false);
        break;
    case Qt::Key_F3:
        emit doShowOpenPhoneticQues();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}
