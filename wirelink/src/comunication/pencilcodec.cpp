// Whiteboard elements to and from the schema's Pencil and BoardPencil.
#include "pencilcodec.h"

#include "answerchain.h"

#include <QString>
#include <QtMath>

#include <cmath>
#include <limits>

namespace pencilcodec {

namespace {

// Toward zero, held inside the unsigned wire field's range (as answerchain::truncated is inside
// the signed one's).
quint32 toUInt32(double value)
{
    // NaN needs its own test because every comparison with it is false: it would pass both bounds
    // and reach the cast, which is undefined for it. Results: -0.5 gives 0, 2.9 gives 2, and
    // 5000000000 gives 4294967295.
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= double(std::numeric_limits<quint32>::max()))
        return std::numeric_limits<quint32>::max();
    return quint32(value);
}

// A template because Pencil and BoardPencil are separate generated types with the same setters;
// the same holds for readElement.
template <typename Message>
void writeCommon(const board_struct &element, Message *message)
{
    message->set_type(quint32(element.type));
    message->set_color(colorBytes(element.color));
    message->set_width(quint32(element.width));
    message->set_height(quint32(element.height));
}

template <typename Shape>
void writeShape(const device_struct &element, Shape *shape)
{
    // Reserves room once for all points; it adds none, so the loop still has to.
    shape->mutable_points()->Reserve(element.points.size());
    for (const PenPoint &point : element.points) {
        kodec::Point *out = shape->add_points();
        out->set_x(answerchain::truncated(point.x));
        out->set_y(answerchain::truncated(point.y));
        // The pressure is stored in the point's width, and readElement takes it back from there.
        // It is unrelated to the line width below.
        out->set_width(point.pressure);
        out->set_time(quint64(point.time));
    }
    shape->set_line_width(toUInt32(element.line_width));
    shape->set_is_use_tablet(element.is_use_tablet);
}

// right() and bottom() of a QRect are inclusive: a rectangle at 10,20 of size 100 by 50 is written
// as 10,20 and 109,69. Reading builds the QRect from the same two corners and gets 100 by 50 back.
template <typename Text>
void writeText(const text_struct &element, Text *text)
{
    text->set_font(QString::number(element.font.pointSizeF(), 'g', 10).toLatin1().toStdString());
    text->set_content(element.content.toStdString());
    kodec::Point *topLeft = text->add_points();
    topLeft->set_x(element.rect.left());
    topLeft->set_y(element.rect.top());
    kodec::Point *bottomRight = text->add_points();
    bottomRight->set_x(element.rect.right());
    bottomRight->set_y(element.rect.bottom());
}

// The record of the element's kind with what every origin keeps; null for a kind that is
// not decoded.
template <typename Message>
board_struct *readElement(const Message &message)
{
    // Widened to 64 bits so that a large wire value stays large and fails the range check, instead
    // of turning negative or small.
    const qint64 kind = message.type();
    // Must come before the range check and the shape branch: clear is 10, inside the accepted 2 to
    // 11, and would otherwise be read as a shape. The early return also skips pencil_id, which the
    // read() functions then set.
    if (kind == ElementClear) {
        auto *clear = new device_struct;
        clear->type = ElementClear;
        return clear;
    }
    if (kind < ElementEraser || kind > ElementDashedLine)
        return nullptr;

    board_struct *element = nullptr;
    if (kind == ElementText) {
        auto *text = new text_struct;
        const auto &in = message.text_pencil();
        text->content = answerchain::text(in.content());
        if (in.points_size() >= 2)
            text->rect = QRect(QPoint(in.points(0).x(), in.points(0).y()), QPoint(in.points(1).x(), in.points(1).y()));
        // A size that is no positive number leaves the font's own, as the font itself would.
        const double size = QString::fromLatin1(in.font().data(), int(in.font().size())).toDouble();
        if (size > 0.0 && qIsFinite(size))
            text->font.setPointSizeF(size);
        element = text;
    } else {
        auto *shape = new device_struct;
        // Empty when the element carries a text instead.
        const auto &in = message.shape_pencil();
        shape->line_width = double(in.line_width());
        shape->is_use_tablet = in.is_use_tablet();
        shape->points.reserve(in.points_size());
        for (const kodec::Point &point : in.points())
            shape->points.append({double(point.x()), double(point.y()), point.width(), qint64(point.time())});
        element = shape;
    }
    // Safe to narrow, as the kind is known to be between 2 and 11 by now.
    element->type = qint32(kind);
    element->width = qint32(message.width());
    element->height = qint32(message.height());
    element->pencil_id = qint32(message.pencil_id());
    element->is_revoked = message.is_revoked();
    element->color = colorFrom(message.color());
    return element;
}

} // namespace

std::string colorBytes(const QColor &color)
{
    const char bytes[4] = {char(color.red()), char(color.green()), char(color.blue()), char(color.alpha())};
    // The length is passed explicitly because a colour byte may be 0, which would otherwise end
    // the string early: opaque red is 255, 0, 0, 255.
    return std::string(bytes, sizeof bytes);
}

QColor colorFrom(const std::string &bytes)
{
    // The quint8 cast keeps bytes above 127 positive where char is signed. Two bytes, 255 and 128,
    // give red 255, green 128, blue 0 and alpha 255.
    const auto at = [&](std::size_t i, int missing) { return i < bytes.size() ? int(quint8(bytes[i])) : missing; };
    return QColor(at(0, 0), at(1, 0), at(2, 0), at(3, 255));
}

void write(const device_struct &element, kodec::Pencil *pencil)
{
    writeCommon(element, pencil);
    writeShape(element, pencil->mutable_shape_pencil());
}

void write(const text_struct &element, kodec::Pencil *pencil)
{
    writeCommon(element, pencil);
    writeText(element, pencil->mutable_text_pencil());
}

void write(const device_struct &element, kodec::BoardPencil *pencil)
{
    writeCommon(element, pencil);
    writeShape(element, pencil->mutable_shape_pencil());
}

void write(const text_struct &element, kodec::BoardPencil *pencil)
{
    writeCommon(element, pencil);
    writeText(element, pencil->mutable_text_pencil());
}

board_struct *read(const kodec::Pencil &pencil)
{
    board_struct *element = readElement(pencil);
    if (!element)
        return nullptr;
    element->ppt_id = answerchain::text(pencil.ppt_id());
    element->page_num = qint32(pencil.page_num());
    element->inner_index = pencil.inner_index();
    // Only a clear still lacks its id here; readElement has set it for the other kinds.
    if (element->type == ElementClear)
        element->pencil_id = qint32(pencil.pencil_id());
    return element;
}

board_struct *read(const kodec::BoardPencil &pencil, std::optional<int> listedBoardId)
{
    board_struct *element = readElement(pencil);
    if (!element)
        return nullptr;
    // Tests whether an id was given, not its value, so board id 0 is stored as page 0.
    if (listedBoardId)
        element->page_num = *listedBoardId;
    if (element->type == ElementClear)
        element->pencil_id = qint32(pencil.pencil_id());
    return element;
}

} // namespace pencilcodec
