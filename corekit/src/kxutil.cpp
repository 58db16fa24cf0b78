// Nine-patch stretching.
#include <corekit/kxutil.h>

#include <QPainter>
#include <QPixmap>

namespace kxutil {

// Cuts the source into nine pieces by the border sizes b and v, keeps the corners unscaled,
// stretches the edges and the centre, and assembles them in a new w by h pixmap that the caller
// must delete. A null source gives a fully transparent result.
QPixmap *NinePatch(QPixmap *source, int b, int v, int w, int h)
{
    const QPixmap empty;
    const QPixmap &src = source ? *source : empty;
    const int W = src.width();
    const int H = src.height();

    const QPixmap topLeft = src.copy(0, 0, b, v);
    const QPixmap topRight = src.copy(W - b, 0, b, v);
    const QPixmap bottomLeft = src.copy(0, H - v, b, v);
    const QPixmap bottomRight = src.copy(W - b, H - v, b, v);

    auto stretch = [](const QPixmap &piece, int width, int height) {
        // An empty piece (no source, or borders that fill it) stays empty, without Qt's warning.
        if (piece.isNull())
            return QPixmap();
        return piece.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    // For example, a 30x30 source with borders of 10 and a 100x50 target has its top piece
    // stretched from 10x10 to 80x10 and its centre to 80x30.
    const QPixmap top = stretch(src.copy(b, 0, W - 2 * b, v), w - 2 * b, v);
    const QPixmap bottom = stretch(src.copy(b, H - v, W - 2 * b, v), w - 2 * b, v);
    const QPixmap left = stretch(src.copy(0, v, b, H - 2 * v), b, h - 2 * v);
    const QPixmap right = stretch(src.copy(W - b, v, b, H - 2 * v), b, h - 2 * v);
    const QPixmap centre = stretch(src.copy(b, v, W - 2 * b, H - 2 * v), w - 2 * b, h - 2 * v);

    auto *result = new QPixmap(w, h);
    result->fill(QColor(0, 0, 0, 0));
    // A zero width or height gives a null pixmap, which QPainter cannot paint on; the caller still
    // receives an object to delete.
    if (result->isNull())
        return result;

    QPainter painter(result);
    painter.drawPixmap(0, 0, topLeft);
    painter.drawPixmap(b, 0, top);
    painter.drawPixmap(w - b, 0, topRight);
    painter.drawPixmap(0, v, left);
    painter.drawPixmap(b, v, centre);
    painter.drawPixmap(w - b, v, right);
    painter.drawPixmap(0, h - v, bottomLeft);
    painter.drawPixmap(b, h - v, bottom);
    painter.drawPixmap(w - b, h - v, bottomRight);
    return result;
}

// A path that cannot be loaded leaves source null, so the result is transparent rather than a null
// pointer.
QPixmap *NinePatch(const QString &path, int borderWidth, int borderHeight, int width, int height)
{
    QPixmap source(path);
    return NinePatch(&source, borderWidth, borderHeight, width, height);
}

} // namespace kxutil
