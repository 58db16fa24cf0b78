// Pictures of widgets for a person to look at, in build/tests/gallery (or TAVORA_GALLERY_DIR):
// single pictures over a flat backdrop, and sheets of captioned pictures laid out in rows.
#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <memory>

class QTranslator;

namespace gallery {

inline const QColor Backdrop = QColor(0xe9, 0xee, 0xf2);
inline const QColor CaptionInk = QColor(0x25, 0x47, 0x5c);

// The folder, made when missing.
QString folder();

// <folder>/<name>.png: the picture over the backdrop. The path, or empty when it was not written.
QString save(const QString &name, const QPixmap &picture, const QColor &backdrop = Backdrop);

// The part of the picture that holds anything (pixels not fully transparent), with a margin.
QPixmap cropToInk(const QPixmap &picture, int margin = 8);

// One of the program's translations (a .qm file beside the built programs, TAVORA_BIN_DIR, such as
// "tavora_en_US") installed for the scope of the object, so that pictures show the texts as the
// program shows them in that language. loaded() tells whether the file was found and read.
class Translation
{
public:
    explicit Translation(const QString &name);
    ~Translation();
    bool loaded() const;

private:
    std::unique_ptr<QTranslator> m_translator;
    bool m_loaded = false;
};

// Pictures with captions, laid out in rows of a fixed width under a title.
class Sheet
{
public:
    Sheet(const QString &title, int width);
    void add(const QString &caption, const QPixmap &picture);
    QPixmap finish() const;

private:
    struct Tile
    {
        QString caption;
        QPixmap picture;
        QPoint at;
    };
    static int tileWidth(const Tile &tile);

    QString m_title;
    int m_width;
    int m_x = 24;
    int m_y = 56;
    int m_rowHeight = 0;
    QList<Tile> m_tiles;
};

} // namespace gallery
