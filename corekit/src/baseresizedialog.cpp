// Resizing by the corner grip, in steps that keep the base size's aspect ratio.
#include <corekit/baseresizedialog.h>

#include "resizewidget.h"

#include <QMouseEvent>

namespace {

constexpr int GripSize = 15;

} // namespace

BaseResizeDialog::BaseResizeDialog(QWidget *parent, QSize baseSize, bool resizeEnabled, bool canMove)
    : BaseMoveDialog(parent, canMove)
    , m_pGrip(new ResizeWidget(this))
    , m_baseSize(baseSize)
    , m_resizeEnabled(resizeEnabled)
{
}

BaseResizeDialog::~BaseResizeDialog() = default;

void BaseResizeDialog::setMinMax(double minScale, double maxScale)
{
    m_minScale = minScale;
    m_maxScale = maxScale;
}

void BaseResizeDialog::enableResizeCtrl(bool enable)
{
    if (enable) {
        m_pGrip->show();
        m_pGrip->raise();
    } else {
        m_pGrip->hide();
        m_pGrip->lower();
    }
    m_pGrip->setResizeEnabled(enable);
}

bool BaseResizeDialog::checkResizeViewValid(QPoint)
{
    return true;
}

void BaseResizeDialog::mousePressEvent(QMouseEvent *event)
{
    BaseMoveDialog::mousePressEvent(event);
    // Any button starts a resize in the corner zone, whether or not resizing is enabled.
    if (event->pos().x() >= width() - GripSize && event->pos().y() >= height() - GripSize)
        m_resizing = true;
    raise();
}

void BaseResizeDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!(m_resizeEnabled && m_resizing)) {
        BaseMoveDialog::mouseMoveEvent(event);
        m_pGrip->raise();
        enableResizeCtrl(m_resizeEnabled);
        return;
    }
    const int baseWidth = m_baseSize.width();
    if (baseWidth <= 0)
        return; // no ratio to keep
    const QPoint cursor = event->globalPos();
    const int newWidth = width() + cursor.x() - frameGeometry().right();
    // Dropped, not clamped: the window keeps its last accepted size.
    if (baseWidth * m_minScale > newWidth || newWidth > baseWidth * m_maxScale)
        return;
    if (!checkResizeViewValid(cursor))
        return;
    const int newHeight = int(double(m_baseSize.height()) * newWidth / baseWidth);
    resizeView(QSize(newWidth, newHeight));
}

void BaseResizeDialog::mouseReleaseEvent(QMouseEvent *event)
{
    BaseMoveDialog::mouseReleaseEvent(event);
    m_resizing = false;
}

void BaseResizeDialog::resizeEvent(QResizeEvent *)
{
    m_pGrip->move(width() - GripSize, height() - GripSize);
    m_pGrip->raise();
    enableResizeCtrl(m_resizeEnabled);
}
