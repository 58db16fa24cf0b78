// The demo's window: one tile (a video widget and its caption) per broadcaster of the channel and
// one for the own preview, fed with the partner's frames.
#pragma once

#include "kxvideoframe.h"

#include <QMap>
#include <QMutex>
#include <QWidget>

class AVideoWidget;
class QGridLayout;
class QLabel;

class DemoWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DemoWindow(QWidget *parent = nullptr);
    ~DemoWindow() override;

    // A tile for the frames of that id (a channel uid in decimal, or the own user id).
    void addTile(const QString &id, const QString &caption);
    void removeTile(const QString &id);
    // Whether every one of these tiles has drawn frames.
    bool showsFrames(const QStringList &ids) const;
    void setStatus(const QString &text);

    // Called on the engine's video thread for every frame the partner hands on.
    void route(const KXVideoFrame &frame, const QString &id);

private:
    struct Tile
    {
        QWidget *box = nullptr;
        AVideoWidget *video = nullptr;
        int frames = 0;
    };
    void relayout();

    QGridLayout *m_pGrid = nullptr;
    QLabel *m_pStatus = nullptr;
    mutable QMutex m_tilesLock;   // guards m_tiles; held while a frame is delivered and while a tile goes
    QMap<QString, Tile> m_tiles;
    QStringList m_order;          // GUI thread only
};
