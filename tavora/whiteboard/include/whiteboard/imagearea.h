// The drawing surface: the transparent widget on which the teacher draws over a courseware page or
// the whiteboard.
#pragma once

#include <wirelink/penlist.h>

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class AbstractInstrument;
class ImageWorker;
class QLabel;
class QPropertyAnimation;
class QThread;
class QUndoCommand;
class QUndoStack;
class TextTool;
struct board_struct;

// Two layers: the board image, on which the instruments draw, over the lower image, which holds
// the pencil's halo. The surface routes mouse and pen input to the current instrument (right
// button: the eraser while it is held), keeps a local undo stack of both layers, and owns an
// image worker on a thread of its own that draws whole pen lists and page caches. It makes no
// protocol traffic: elements, laser positions and the worker's requests leave it as signals.
//
// The instrument index is the element kind (wirelink/board_struct.h): 2 eraser, 3 pencil, 4 solid
// line, 6 rectangle, 7 ellipse, 8 arrow, 9 text, 11 dashed line; 0, 1, 5 and 10 have none.
class ImageArea : public QWidget
{
    Q_OBJECT

public:
    explicit ImageArea(QWidget *parent = nullptr);
    // Waits for the worker's current drawing to end.
    ~ImageArea() override;

    // Shows another page: false, and nothing changes, when key, page and inner index are those
    // shown and reconnect is false. Otherwise clears the layers and asks the worker to load it.
    bool setPageInfo(const QString &pageKey, const QString &id, int page, int innerIndex, bool reconnect, bool whiteboard);

    void setInstrument(int index);
    void restoreCursor();
    void clearImages();
    // A new size clears both layers; the current one keeps them.
    void resizeImages(int width, int height);
    void resizeImages(const QSize &size);
    // The halo mode of the pencil and the eraser, here and in the worker.
    void setInstrumentsFlag(bool flag);
    void setEraserSize(double size);
    void setPenWidth(double width);
    void setPenColor(QColor color);
    void setShapeColor(QColor color);
    void setTextColor(QColor color);

    // Draws one element through the instrument of its kind; a kind without one draws nothing.
    // The caller keeps the element.
    void drawPen(const board_struct *element);
    // Hands a copy of the list to the worker, which draws it and emits sig_receiveImage.
    void receivePenList(const PenList &list);
    // Paints the image beneath what the board image shows (only where it is transparent).
    void drawImageUnder(const QImage &image);

    QImage &getImage() { return m_boardImage; }
    const QImage &getImage() const { return m_boardImage; }
    void setImage(const QImage &image);
    QImage &getLowerImage() { return m_lowerImage; }
    const QImage &getLowerImage() const { return m_lowerImage; }
    void setLowerImage(const QImage &image);

    // Takes the command (the stack keeps the last 10); null is ignored.
    void pushUndoCommand(QUndoCommand *command);
    void undo();
    void redo();
    int undoCount() const;

    bool isPaint() const { return m_drawing; }
    void setIsPaint(bool drawing) { m_drawing = drawing; }
    void setEdited(bool edited) { m_edited = edited; }
    bool isEdited() const { return m_edited; }

    QColor textColor() const { return m_textColor; }
    QColor penColor() const { return m_penColor; }
    QColor shapeColor() const { return m_shapeColor; }
    double penWidth() const { return m_penWidth; }
    double eraserSize() const { return m_eraserSize; }
    int currentInstrument() const { return m_currentIndex; }
    int innerIndex() const { return m_innerIndex; }
    int page() const { return m_page; }
    QString pageKey() const { return m_pageKey; }
    // The instrument of that kind, or null.
    AbstractInstrument *instrument(int index) const;
    TextTool *currentTextTool() const;

    // Another participant's laser pointer, in units of 1/10000 of the surface; a negative
    // coordinate hides it.
    void showLaserPoint(QPoint point);
    void hideLaserPoint();
    // The marker, once made; null before the first laser point.
    QLabel *laserMarker() const { return m_pLaserMarker; }

signals:
    void sig_sendDescribe(board_struct *element); // the receiver owns it
    void sig_sendLaserPen(QPoint point);          // units of 1/10000; (-1, -1) hides
    void sig_sendReqPptImage(int page, QString pptId, int innerIndex);
    void sig_sendReqBoardImage(int boardId);
    void sig_sendLoadOf(QString pageKey, QString id, int page, int innerIndex, bool whiteboard);
    void sig_sendRequirePencilAdd(QString pptId, int page, int pencilId, int innerIndex);
    void sig_sendRequireBoardPencilAdd(int boardId, int pencilId);
    void sig_sendChangeReconnection(bool reconnecting);
    void sig_addTextWidget(int x, int y);
    void sig_removeTextWidget();
    void sig_receiveImage(QImage *image, int page); // the receiver owns and frees it
    void sig_receivePenList(PenList list);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void emitLaserPosition(QPoint point);
    void queueWorkerSize();
    const QCursor &cursorFor(int index);

    QImage m_boardImage;
    QImage m_lowerImage;
    std::unique_ptr<QCursor> m_pArrowCursor;
    std::unique_ptr<QCursor> m_pEraserCursor;
    std::unique_ptr<QCursor> m_pPenCursor;
    std::unique_ptr<QCursor> m_pShapeCursor;
    std::unique_ptr<QCursor> m_pSprayCursor;
    std::unique_ptr<QPixmap> m_pEraserIcon;
    std::unique_ptr<QPixmap> m_pPenIcon;
    std::unique_ptr<QPixmap> m_pShapeIcon;
    std::unique_ptr<QPixmap> m_pSprayIcon;
    QVector<AbstractInstrument *> m_instruments; // by kind; children of the surface
    AbstractInstrument *m_pCurrentInstrument = nullptr;
    bool m_edited = true;
    bool m_drawing = false;
    QThread *m_pWorkerThread = nullptr;
    ImageWorker *m_pWorker = nullptr; // lives in the worker thread, deleted when it finishes
    QLabel *m_pLaserMarker = nullptr;
    QPropertyAnimation *m_pLaserAnimation = nullptr;
    QString m_pageKey;
    int m_page = 0;
    int m_innerIndex = 0;
    int m_currentIndex = 0;
    int m_previousIndex = 0;
    double m_eraserSize = 46.0;
    double m_penWidth = 3.0;
    QColor m_penColor;
    QColor m_shapeColor;
    QColor m_textColor;
    bool m_pressureEnabled = false;
    int m_pressureTimeInterval = 0;
    bool m_usePressureAlgorithm = false;
    QUndoStack *m_pUndoStack = nullptr;
    bool m_rightButtonHeld = false;
    bool m_leftButtonHeld = false;
};
