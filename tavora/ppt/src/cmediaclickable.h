// One tile of the courseware list: a courseware, a video or an audio of the lesson.
#pragma once

#include <corekit/clickablelabel.h>

#include <QString>

class QPixmap;

// The button id holds the resource's id. The thumbnail is the tile picture's source as last
// received, without the selection overlay, so that a change of selection can redraw the tile
// without downloading the picture again.
class CMediaClickable : public ClickableLabel
{
    Q_OBJECT

public:
    explicit CMediaClickable(QWidget *parent);
    ~CMediaClickable() override;

    // A null pointer is ignored; otherwise the tile keeps a deep copy of its own.
    void setThumbnail(QPixmap *thumbnail);
    // Null until a picture was stored.
    QPixmap *thumbnail() const;
    void setDisplayName(const QString &name);
    QString displayName() const;
    void setMediaUrl(const QString &url);
    QString mediaUrl() const;

private:
    QString m_strMediaUrl;
    QString m_strDisplayName;
    QPixmap *m_pThumbnail = nullptr; // owned
};
