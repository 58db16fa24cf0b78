/*
 * Cuts a picture to the shape of a path and builds a label with a scaled picture from the
 * resources.
 */
#include <common/pictures.h>

#include <QBrush>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corekit {

QPixmap *makeRoundedPixmap(QPixmap *source, const QPainterPath &path)
{
    // Rounded outwards to whole pixels, so the edge of the path is not cut off.
    const QRect bounds = path.boundingRect().toAlignedRect();
    QImage image(bounds.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(source->copy(bounds)));
        painter.drawPath(path);
    }
    // The function takes over the source, so the caller must not use it afterwards and owns the
    // new pixmap instead.
    delete source;
    return new QPixmap(QPixmap::fromImage(image));
}

QLabel *createEndClassPictureLabel(const QSize &size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    const QPixmap picture(QStringLiteral(":/res/greenscreen/green_screen_end_class_pic.png"));
    // The proportions are kept, so the picture may be smaller than the size in one direction.
    label->setPixmap(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

} // namespace corekit
