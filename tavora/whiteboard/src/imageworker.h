// The page image worker: draws whole pen lists into images and loads a page's cache file, away from
// the GUI thread.
#pragma once

#include <wirelink/penlist.h>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVector>

class AbstractInstrument;

// Lives in its drawing surface's worker thread and is reached only by queued calls, which run
// one at a time in the order the surface made them. The size it draws at and the instruments
// flag are set on that thread too (the surface queues them just before the request that uses
// them), so every request draws at the size that was current when it was made. Finished images
// are handed over by pointer and never touched again here.
class ImageWorker : public QObject
{
    Q_OBJECT

public:
    // Without parent; its own instruments (pencil, solid line, arrow, eraser, rectangle,
    // ellipse, text, dashed line) are its children and only draw elements.
    ImageWorker();
    ~ImageWorker() override;

    // On the worker's thread.
    void setSize(int width, int height);
    void setSize(const QSize &size);
    QSize size() const { return QSize(m_width, m_height); }
    // Passes the flag to its pencil and eraser: they draw the halo layer too.
    void setInstrumentsFlag(bool flag);

    // Draws the list into a board image and a lower image at the current size and emits them,
    // board first, for the page of the first element it drew (1 when none).
    void drawPenList(const PenList &list);

public slots:
    void slot_receivePenList(PenList penlist);
    // Draws the page's cache file and asks the server for what it lacks: the elements after the
    // highest cached pencil id, or the whole page when there is no file.
    void slot_receiveLoadOf(QString strFileName, QString strPptID, int nPageNum, int nInnerIndex, bool bWhiteBoard);

signals:
    // One finished image of page nPage; the receiver owns and frees it.
    void imageFinish(QImage *img, int nPage);
    void sig_sendReqPptImage(int nPage, QString pptId, int inner_index);
    void sig_sendReqBoardImage(int nBoardID);
    void sig_sendRequirePencilAdd(QString strPptID, int page_num, int pencil_id, int inner_index);
    void sig_sendRequireBoardPencilAdd(int nBoardID, int pencil_id);

private:
    int m_width = 0;
    int m_height = 0;
    QVector<AbstractInstrument *> m_instruments; // by element kind; children
};
