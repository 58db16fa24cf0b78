// The undo entry of a drag.
#include "undocommand.h"

#include <whiteboard/imagearea.h>

UndoCommand::UndoCommand(const QImage &boardImage, const QImage &lowerImage, ImageArea *surface, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_boardBefore(boardImage)
    , m_boardAfter(boardImage)
    , m_surface(surface)
    , m_lowerAfter(lowerImage)
    , m_lowerBefore(lowerImage)
{
}

void UndoCommand::undo()
{
    // The guarded pointer turns null when the surface is destroyed, so an entry that outlives it
    // does nothing.
    if (!m_surface)
        return;
    // Both layers must be read before the before copies replace them, or redo would have no result
    // of the drag to show.
    m_boardAfter = m_surface->getImage();
    m_lowerAfter = m_surface->getLowerImage();
    m_surface->setImage(m_boardBefore);
    m_surface->setLowerImage(m_lowerBefore);
    m_surface->update();
}

void UndoCommand::redo()
{
    if (!m_surface)
        return;
    m_surface->setImage(m_boardAfter);
    m_surface->setLowerImage(m_lowerAfter);
    m_surface->update();
}
