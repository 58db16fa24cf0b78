// The video strip of the six-seat class: the tiles above the courseware and those dragged out onto it.
#pragma once

#include "basevideoview.h"

#include <corekit/imoduleview.h>

#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcroomwindowinfo.h>

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class QMouseEvent;
class QWidget;

// Keeps the strip's rectangle (module view 10: the six-seat layout gives it), the tiles in the
// strip from left to right and the tiles stood out over the courseware, lays the strip out, turns
// the tiles' drags into the four signals and applies the server's window lists. It has no widget
// of its own and owns no tile: the tiles are the main window's children, made and deleted by the
// six-seat video mediator. Positions on the courseware go to and come from the server in
// ten-thousandths of the courseware rectangle (DataSingleton::getPPTRect), so that every screen
// places a stood-out tile at the same relative spot. GUI thread only.
class VideoListComponent : public QObject, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    VideoListComponent();
    ~VideoListComponent() override;

    void setViewGeometry(int x, int y, int width, int height) override;
    QRect stripRect() const { return m_stripRect; }

    // Refuses a widget that is no video tile. The tile becomes the main window's child and is shown.
    void addTile(QWidget *tile, bool stoodOut);
    // Out of both lists; the tile itself stays as it is.
    void removeTile(QWidget *tile);
    void clearLists();
    QList<QWidget *> stripList() const { return m_stripList; }
    QList<QWidget *> standOutList() const { return m_standOutList; }

    // The server's window messages.
    void setWindowOrder(QVector<RtcRoomWindowInfo> list);
    void standOutWindows(QVector<RtcRoomStageOutWindowInfo> list);
    void standOutWindow(RtcRoomStageOutWindowInfo info);
    void moveStandOutWindow(RtcRoomStageOutWindowInfo info);
    void recoverWindow(RtcRoomWindowInfo info);
    void showHandsUp(QString userId, bool start);
    // The scores of DataSingleton::getStuRankInfo on the six-seat tiles of their users.
    void updateTileScores();

    // The window lists for the server.
    QVector<RtcRoomWindowInfo> allWindowList() const;
    QVector<RtcRoomWindowInfo> stripWindowList() const;
    QVector<RtcRoomWindowInfo> uniqueStripWindowList() const;
    // Reports each stood-out tile's widget size of this moment, then makes it big again.
    QVector<RtcRoomStageOutWindowInfo> stageOutWindowList();

    // The seats "1" to "6"; "0" is no seat.
    QString freeWindowId() const;
    QString firstUsedWindowId() const;
    QString findStandOutWindowId() const;
    static QWidget *findTileByWindowId(const QString &key, const QList<QWidget *> &list);
    static QWidget *findTileByUserId(const QString &key, const QList<QWidget *> &list);

    // The tile's position on the courseware in ten-thousandths, each value cut toward zero;
    // (0, 0) while the courseware rectangle is empty.
    static QPoint relativePosition(QWidget *tile);
    static QPoint absolutePosition(int x, int y);

    // Whether a tile of this rectangle has, big, entered the strip or, small, left it.
    bool overlapsStrip(const QRect &tileRect, bool big) const;
    // The big size (the stood-out tile's) with the tool bar kept shown.
    static void toBigTile(QWidget *tile);
    // Inserts the tile by the centre of the rectangle: before the strip tile nearest to it, or
    // after it when the centre lies further right; then lays the strip out.
    void insertByPosition(const QRect &rect, QWidget *tile);
    // Lays the other strip tiles out around a gap where the dragged strip tile would land; the
    // strip itself stays as it is. The gap's index among them.
    int showDropGap(QWidget *dragged) const;

signals:
    void outStage(QString user_id, QString window_id, QPoint position);
    void intoStage(QString user_id, QString window_id);
    void rearrange(QVector<RtcRoomWindowInfo> window_ids, QVector<RtcRoomStageOutWindowInfo> stageOutWindowInfos);
    void outStageWindowMove(QString user_id, QString window_id, QPoint position);

protected slots:
    // The drag of a six-seat tile; the event is not read.
    void onMouseEvent(MouseEventType oMouseEventType, QMouseEvent *event, QWidget *pWidget);

private:
    void layoutStrip(const QList<QWidget *> &list) const;
    void layoutStrip() const { layoutStrip(m_stripList); }
    void setMoveLimit(QWidget *tile) const;

    QRect m_stripRect;
    QList<QWidget *> m_stripList;
    QList<QWidget *> m_standOutList;
    bool m_pressedBig = false; // the size of the tile being dragged when it was pressed
};
