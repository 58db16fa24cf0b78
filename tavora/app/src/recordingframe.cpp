/*
 * Creates and removes the eight frame pieces, which are known both to m_pieces and, by id, to the
 * window's table. remove clears the table before deletePieces drops the widgets, so the table is
 * not left naming deleted ones.
 */
#include "recordingframe.h"

#include "iwidgetcontainer.h"

#include <app/moduleids.h>

#include <common/crecordingframe_horizontal.h>
#include <common/crecordingframe_verticality.h>

RecordingFrame::~RecordingFrame()
{
    deletePieces();
}

void RecordingFrame::add(IWidgetContainer *window, QWidget *parent)
{
    // Without this the loop below would overwrite the pointers to the old pieces, which would stay
    // on screen.
    if (isShown())
        remove(window);
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        if (i % 2 == 0)
            m_pieces[i] = new CRecordingFrame_Horizontal(parent);
        else
            m_pieces[i] = new CRecordingFrame_Verticality(parent);
    }
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        ModuleViewInfo info(dynamic_cast<kxmoduleview::IModuleView *>(m_pieces[i].data()),
                            ModuleId::FrameFirst + int(i));
        window->addModuleView(&info);
    }
}

void RecordingFrame::remove(IWidgetContainer *window)
{
    for (int id = ModuleId::FrameFirst; id <= ModuleId::FrameLast; ++id)
        window->removeModuleViews(id);
    deletePieces();
}

bool RecordingFrame::isShown() const
{
    for (const QPointer<QWidget> &piece : m_pieces) {
        if (piece)
            return true;
    }
    return false;
}

void RecordingFrame::deletePieces()
{
    for (QPointer<QWidget> &piece : m_pieces) {
        if (!piece)
            continue;
        piece->hide();
        piece->disconnect();
        // The deletion waits for the event loop, hence the hide above; clearing the pointer makes
        // isShown false at once.
        piece->deleteLater();
        piece = nullptr;
    }
}
