// The courseware proxy's elements: sending them, their confirmations, the page list and its undo cursor.
#include "pptproxy.h"

#include <whiteboard/pagecache.h>

#include <mirrow/mirrow.h>

#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>
#include <wirelink/wirelink.h>

#include <QDebug>

namespace {

// At most this many confirmed elements of a page stay in memory; older ones are on disk.
constexpr int kPageListLimit = 10;
// Undo steps in a row that the server keeps.
constexpr int kUndoLimit = 10;

QString coursewareListKey(const board_struct *element)
{
    return element->ppt_id + QLatin1Char('-') + QString::number(element->page_num) + QLatin1Char('-')
           + QString::number(element->inner_index);
}

} // namespace

QString PPTProxy::cacheKeyOf(const QString &listKey)
{
    return QStringLiteral("pptImage-") + Mirrow::getInstance()->m_pJoinRoomInfo->live_id + QLatin1Char('-') + listKey;
}

void PPTProxy::broadBoard(device_struct *element)
{
    if (!element)
        return;
    qDebug() << "BBBBB---PPTProxy::broadBoardn--";
    const QString key = coursewareListKey(element);
    startElement(key);
    keepPending(m_pClient->broadBoard(*element), element);
}

void PPTProxy::broadBoard(text_struct *element)
{
    if (!element)
        return;
    const QString key = coursewareListKey(element);
    startElement(key);
    keepPending(m_pClient->broadBoard(*element), element);
}

void PPTProxy::broadWhiteBoard(int boardId, device_struct *element)
{
    if (!element)
        return;
    m_nBoardId = boardId;
    startElement(QString::number(boardId));
    keepPending(m_pClient->broadWhiteBoard(boardId, *element), element);
}

void PPTProxy::broadWhiteBoard(int boardId, text_struct *element)
{
    if (!element)
        return;
    m_nBoardId = boardId;
    startElement(QString::number(boardId));
    keepPending(m_pClient->broadWhiteBoard(boardId, *element), element);
}

void PPTProxy::startElement(const QString &listKey)
{
    if (listKey != m_strListKey) {
        savePageListToCache(m_strListKey);
        clearPageList();
        m_strListKey = listKey;
        m_nUndoCursor = -1;
        m_bCanUndo = false;
        m_nUndoCount = 0;
        m_bCanRedo = false;
        m_bUndoRedoSeen = false;
    }
    // A new element ends the redo history.
    m_bCanRedo = false;
}

void PPTProxy::keepPending(const QString &msgNo, board_struct *element)
{
    if (msgNo.isEmpty()) {
        // Not sent: nobody else will ever draw it.
        delete element;
        return;
    }
    m_pendingTable.insert(msgNo, {element, m_strListKey});
}

void PPTProxy::confirmElement(const board_struct *answer)
{
    const auto found = m_pendingTable.find(answer->msg_no);
    if (found == m_pendingTable.end())
        return;
    const PendingElement pending = found.value();
    m_pendingTable.erase(found);
    pending.element->pencil_id = answer->pencil_id;

    if (pending.listKey != m_strListKey) {
        // Its page is no longer the one the list holds (an element of another page went out
        // since): in the list, the next save would write it into that other page's file.
        pagecache::appendPenToPageCache(pending.element, cacheKeyOf(pending.listKey));
        delete pending.element;
        return;
    }
    // After an undo or redo the history is abandoned: the whole list, revoked elements
    // included, goes to the cache and a fresh one starts.
    if (m_bUndoRedoSeen)
        resetPageList();
    m_pageList.append(pending.element);
    if (m_pageList.size() > kPageListLimit) {
        board_struct *oldest = m_pageList.takeFirst();
        pagecache::appendPenToPageCache(oldest, cacheKeyOf(pending.listKey));
        delete oldest;
    }
    m_nUndoCursor = m_pageList.size() - 1;
    m_bCanUndo = true;
}

void PPTProxy::clearPageState()
{
    clearPageList();
    m_nUndoCursor = -1;
    m_bCanUndo = false;
    m_nUndoCount = 0;
    m_bCanRedo = false;
}

void PPTProxy::applyUndo(int pencilId)
{
    modifyPencils(pencilId, true);
    m_bUndoRedoSeen = true;
    m_bCanRedo = true;
    if (m_nUndoCursor < 1) {
        m_bCanUndo = false;
        return;
    }
    --m_nUndoCursor;
    if (++m_nUndoCount >= kUndoLimit)
        m_bCanUndo = false;
}

void PPTProxy::applyRedo(int pencilId)
{
    modifyPencils(pencilId, false);
    m_bUndoRedoSeen = true;
    m_bCanUndo = true;
    if (m_nUndoCursor < m_pageList.size() - 1) {
        ++m_nUndoCursor;
        --m_nUndoCount;
    } else {
        m_bCanRedo = false;
    }
}

bool PPTProxy::canUndo() const
{
    return m_bCanUndo;
}

bool PPTProxy::canRedo() const
{
    return m_bCanRedo;
}

int PPTProxy::getCurentPencilID(bool forRedo)
{
    const int size = m_pageList.size();
    if (forRedo) {
        // The element after the last visible one is the one to restore.
        if (m_nUndoCursor >= 0 && m_nUndoCursor < size - 1 && !m_pageList.at(m_nUndoCursor)->is_revoked)
            ++m_nUndoCursor;
    } else if (m_nUndoCursor > 0 && m_nUndoCursor <= size - 1 && m_pageList.at(m_nUndoCursor)->is_revoked) {
        // The last visible element is the one to undo.
        --m_nUndoCursor;
    }
    if (m_nUndoCursor < 0 || m_nUndoCursor >= size)
        return -1;
    const int pencilId = m_pageList.at(m_nUndoCursor)->pencil_id;
    qDebug() << "PPTProxy::getCurentPencilID--" << m_nUndoCursor << "--" << pencilId;
    return pencilId;
}

void PPTProxy::modifyPencils(int pencilId, bool bUndo)
{
    qDebug() << "PPTProxy::modifyPencils--pencil_id" << pencilId << "bUndo--" << int(bUndo);
    if (pencilId <= 0)
        return;
    for (auto it = m_pageList.rbegin(); it != m_pageList.rend(); ++it) {
        if ((*it)->pencil_id == pencilId) {
            (*it)->is_revoked = bUndo;
            return;
        }
    }
}

void PPTProxy::resetPageList()
{
    if (m_strListKey.isEmpty())
        return;
    savePageListToCache(m_strListKey);
    clearPageList();
    m_nUndoCursor = -1;
    m_bCanUndo = false;
    m_nUndoCount = 0;
    m_bCanRedo = false;
    m_bUndoRedoSeen = false;
}

void PPTProxy::savePageListToCache(QString listKey)
{
    if (listKey.isEmpty() || m_pageList.isEmpty())
        return;
    const QString key = cacheKeyOf(listKey);
    for (const board_struct *element : qAsConst(m_pageList))
        pagecache::appendPenToPageCache(element, key);
}

void PPTProxy::clearPageList()
{
    qDeleteAll(m_pageList);
    m_pageList.clear();
}
