// The undo and redo buttons.
#include <whiteboard/redoundowidget.h>

#include "roundedground.h"

#include <corekit/clickablelabel.h>

#include <QPainter>

namespace {

ClickableLabel *makeButton(QWidget *parent, const QPoint &at, const QString &normal, const QString &disabled)
{
    auto *button = new ClickableLabel(parent);
    button->setIcons(normal, QString(), QString(), QString(), QString(), QString(), disabled);
    button->move(at);
    // Both buttons start disabled and stay so until setUndoEnabled or setRedoEnabled is called
    // from outside.
    button->setEnabled(false);
    return button;
}

} // namespace

RedoUndoWidget::RedoUndoWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(70, 30);
    m_pRedoBtn = makeButton(this, QPoint(40, 8), QStringLiteral(":/res/ppt/redo.png"), QStringLiteral(":/res/ppt/redo_disable.png"));
    m_pUndoBtn = makeButton(this, QPoint(10, 8), QStringLiteral(":/res/ppt/undo.png"), QStringLiteral(":/res/ppt/undo_disable.png"));
    m_pRedoBtn->setObjectName(QStringLiteral("m_pRedoBtn"));
    m_pUndoBtn->setObjectName(QStringLiteral("m_pUndoBtn"));
    // The widget undoes nothing itself: a click is only passed on as a signal, and no enabled
    // state changes here. Whoever handles the signal has to report back through the two setters.
    connect(m_pUndoBtn, &ClickableLabel::click, this, &RedoUndoWidget::sig_undo);
    connect(m_pRedoBtn, &ClickableLabel::click, this, &RedoUndoWidget::sig_redo);
}

void RedoUndoWidget::setUndoEnabled(bool enabled)
{
    m_pUndoBtn->setEnabled(enabled);
}

void RedoUndoWidget::setRedoEnabled(bool enabled)
{
    m_pRedoBtn->setEnabled(enabled);
}

// Only the position is taken; the size stays at the fixed 70 x 30, which the button positions rely
// on.
void RedoUndoWidget::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void RedoUndoWidget::paintEvent(QPaintEvent *event)
{
    {
        // The inner block destroys the painter before QWidget::paintEvent runs, so two painters
        // are never active on the widget together.
        QPainter painter(this);
        roundedground::paint(painter, *this, QColor(150, 170, 175, 255));
    }
    QWidget::paintEvent(event);
}
