// The gallery's folder, single pictures and sheets.
#include <testsupport/gallery.h>

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTranslator>

namespace gallery {

namespace {

// Saves pictures as PNG files in one folder, crops them, and lays them out with captions on a
// sheet. Sheet::add() fixes the place of each tile at once and wraps the rows; Sheet::finish()
// only draws what add() has placed. The two share the caption font, the margin of 24 and the
// caption height of 22, so a change to one of these has to be made in both. Translation installs a
// translator for the life of one object.
QFont captionFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

int captionWidth(const QString &caption)
{
    return QFontMetrics(captionFont()).horizontalAdvance(caption) + 4;
}

} // namespace

QString folder()
{
    const QString path = qEnvironmentVariable("TAVORA_GALLERY_DIR", QDir::current().filePath(QStringLiteral("gallery")));
    QDir().mkpath(path);
    return path;
}

QString save(const QString &name, const QPixmap &picture, const QColor &backdrop)
{
    // RGB32 has no transparency, so the backdrop shows through where the picture is transparent.
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(backdrop);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&out);
        painter.drawPixmap(0, 0, picture);
    }
    const QString path = QDir(folder()).filePath(name + QStringLiteral(".png"));
    return out.save(path, "PNG") ? path : QString();
}

QPixmap cropToInk(const QPixmap &picture, int margin)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // A wholly transparent picture comes back uncropped.
    if (ink.isEmpty())
        return picture;
    // The margin stops at the picture's edge: ink starting at x 3 with a margin of 8 would begin
    // at -5 and is cut to 0.
    return picture.copy(ink.adjusted(-margin, -margin, margin, margin).intersected(picture.rect()));
}

Translation::Translation(const QString &name)
    : m_translator(std::make_unique<QTranslator>())
{
    const QString folder = qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    // True only when the file was both loaded and installed, so the destructor removes nothing
    // that was not installed.
    m_loaded = m_translator->load(name, folder) && QCoreApplication::installTranslator(m_translator.get());
}

Translation::~Translation()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(m_translator.get());
}

bool Translation::loaded() const
{
    return m_loaded;
}

Sheet::Sheet(const QString &title, int width)
    : m_title(title)
    , m_width(width)
{
}

int Sheet::tileWidth(const Tile &tile)
{
    return qMax(tile.picture.width(), captionWidth(tile.caption));
}

void Sheet::add(const QString &caption, const QPixmap &picture)
{
    constexpr int gap = 24;
    constexpr int captionHeight = 22;
    // A tile that comes first in its row is never wrapped, however wide, as that would leave an
    // empty row. In a sheet 800 wide the limit is 776: a tile of 260 at x 524 would end at 784 and
    // goes to the next row.
    if (m_x > gap && m_x + qMax(picture.width(), captionWidth(caption)) > m_width - gap) {
        m_x = gap;
        m_y += m_rowHeight + gap;
        m_rowHeight = 0;
    }
    m_tiles.append({caption, picture, QPoint(m_x, m_y)});
    m_x += tileWidth(m_tiles.last()) + gap;
    m_rowHeight = qMax(m_rowHeight, picture.height() + captionHeight);
}

QPixmap Sheet::finish() const
{
    // The last row was never closed by a wrap, so its height is added here, with a margin below.
    QPixmap sheet(m_width, m_y + m_rowHeight + 24);
    sheet.fill(Backdrop);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont titleFont = painter.font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(CaptionInk);
    painter.drawText(QRect(24, 12, m_width - 48, 30), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(captionFont());
    for (const Tile &tile : m_tiles) {
        painter.drawText(QRect(tile.at, QSize(tileWidth(tile), 18)), Qt::AlignLeft | Qt::AlignVCenter, tile.caption);
        painter.drawPixmap(tile.at + QPoint(0, 22), tile.picture);
    }
    return sheet;
}

} // namespace gallery
