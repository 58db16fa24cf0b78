// One entry of a drawing surface's local undo stack: both image layers before a drag, and after it.
#pragma once

#include <QImage>
#include <QPointer>
#include <QUndoCommand>

class ImageArea;

// Made at the press of a drag from the layers as they are then. Undo keeps what the surface
// shows in the after copies and puts the before copies back; redo shows the after copies again.
// Pushing runs redo once, while the after copies still equal the surface: nothing changes.
class UndoCommand : public QUndoCommand
{
public:
    UndoCommand(const QImage &boardImage, const QImage &lowerImage, ImageArea *surface, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    QImage m_boardBefore;
    QImage m_boardAfter;
    QPointer<ImageArea> m_surface; // not owned
    QImage m_lowerAfter;
    QImage m_lowerBefore;
};
