// The text instrument.
#include "textinstrument.h"

#include <whiteboard/imagearea.h>
#include <whiteboard/texttool.h>

#include <wirelink/text_struct.h>

#include <QMouseEvent>
#include <QPainter>

namespace {

// Leaves its pen, font and hint on the painter; drawElement therefore wraps the call in save and
// restore.
void drawText(QPainter &painter, const QRect &rect, const QString &text, const QFont &font, const QColor &color)
{
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(color);
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
}

} // namespace

TextInstrument::TextInstrument(QObject *parent, Mode mode)
    : AbstractInstrument(parent)
{
    // mTextTool stays null in this mode, so code that uses it has to check first.
    if (mode == DrawOnly)
        return;
    // Created without a parent, so this object owns it until a window adopts it.
    mTextTool = new TextTool;
    mTextTool->setMouseTracking(true);
    connect(mTextTool, &TextTool::sig_finish, this, &TextInstrument::slot_finishTextEdit);
    connect(mTextTool, &TextTool::sig_cancle, this, &TextInstrument::slot_cancelTextEdit);
}

TextInstrument::~TextInstrument()
{
    // The QPointer turns null if an adopting window has already destroyed the box; a box that
    // still has a parent is left for that parent to delete.
    if (mTextTool && !mTextTool->parent())
        delete mTextTool;
}

TextTool *TextInstrument::textTool() const
{
    return mTextTool;
}

void TextInstrument::mousePressEvent(QMouseEvent *, ImageArea &surface, QColor, double)
{
    mSavedImage = surface.getImage();
}

void TextInstrument::mouseMoveEvent(QMouseEvent *, ImageArea &)
{
}

void TextInstrument::mouseReleaseEvent(QMouseEvent *event, ImageArea &surface)
{
    if (event->button() != Qt::LeftButton)
        return;
    surface.setImage(mSavedImage);
    // Held in a QPointer because the surface may be destroyed while the user is still typing.
    mSurface = &surface;
    emit sig_addTextWidget(event->pos().x() - 3, event->pos().y() - 28);
}

void TextInstrument::slot_finishTextEdit(QFont font, QColor color)
{
    if (!mTextTool)
        return;
    QRect rect = mTextTool->textRect();
    // Insets the text by 4 pixels left, right and at the top: x 100 and width 200 become 104 and
    // 192. The height is unchanged, so the bottom moves down by 4.
    rect.translate(4, 4);
    rect.setWidth(rect.width() - 8);
    mText = mTextTool->text();
    ImageArea *surface = mSurface.data();
    // Has to precede the painting below, which changes the surface's image. Empty text makes no
    // undo step.
    if (surface && !mText.isEmpty())
        makeUndoCommand(*surface);
    // The text is already copied to mText, so the box can be emptied for its next use.
    mTextTool->setText(QString());

    if (surface) {
        {
            // The block ends the painter before the signals below, whose receivers may work on the
            // same image.
            QPainter painter(&surface->getImage());
            drawText(painter, rect, mText, font, color);
        }
        surface->update();

        auto *element = new text_struct;
        element->color = color;
        element->type = ElementText;
        element->font = font;
        element->content = mText;
        element->rect = rect;
        // rect is in pixels of this image, so the image size travels with it as the reference for
        // its coordinates.
        element->width = surface->getImage().width();
        element->height = surface->getImage().height();
        element->inner_index = surface->innerIndex();
        emit sig_throwDescribe(element);
    }
    // Sent even when the surface is gone, so that the box still closes.
    emit sig_removeTextWidget();
}

void TextInstrument::slot_cancelTextEdit()
{
    emit sig_removeTextWidget();
    mText.clear();
}

void TextInstrument::drawElement(const board_struct *element, QPainter &painter)
{
    const auto *text = dynamic_cast<const text_struct *>(element);
    if (!text || text->is_revoked)
        return;
    mText = text->content;
    painter.save();
    drawText(painter, text->rect, text->content, text->font, text->color);
    painter.restore();
    // Drawing any text element that is not revoked closes the box, not only the one just typed.
    emit sig_removeTextWidget();
}

void TextInstrument::paintElement(const board_struct *element, ImageArea &surface)
{
    drawElement(element, &surface.getImage());
    surface.setEdited(true);
    surface.update();
}

void TextInstrument::drawLowerElement(const board_struct *, QPainter &)
{
}

// Nothing to preview during a drag: the text reaches the image through slot_finishTextEdit or
// drawElement.
void TextInstrument::paint(ImageArea &, bool)
{
}
