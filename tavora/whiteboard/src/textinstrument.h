// The text instrument, kind 9: a click asks for the text box there; finishing the box draws the
// text on the board and emits it as a text element.
#pragma once

#include "abstractinstrument.h"

#include <QFont>
#include <QPointer>
#include <QString>

class TextTool;

class TextInstrument : public AbstractInstrument
{
    Q_OBJECT

public:
    // A surface's text instrument has a text box; an image worker's only draws elements, on its
    // own thread, where no widget may be made.
    enum Mode { WithTextBox, DrawOnly };
    explicit TextInstrument(QObject *parent = nullptr, Mode mode = WithTextBox);
    // Deletes the text box unless a window has taken it into its widget tree.
    ~TextInstrument() override;

    using AbstractInstrument::drawElement;
    using AbstractInstrument::drawLowerElement;

    void mousePressEvent(QMouseEvent *event, ImageArea &surface, QColor color, double width) override;
    void mouseMoveEvent(QMouseEvent *event, ImageArea &surface) override;
    void mouseReleaseEvent(QMouseEvent *event, ImageArea &surface) override;

    // Draws the text in its box, wrapping anywhere, and closes an open text box: what was typed
    // there is not committed.
    void drawElement(const board_struct *element, QPainter &painter) override;
    void paintElement(const board_struct *element, ImageArea &surface) override;
    void drawLowerElement(const board_struct *element, QPainter &painter) override;

    TextTool *textTool() const;

signals:
    // The text box is asked for at x, y in surface pixels, and taken away.
    void sig_addTextWidget(int x, int y);
    void sig_removeTextWidget();

public slots:
    void slot_finishTextEdit(QFont font, QColor color);
    void slot_cancelTextEdit();

protected:
    void paint(ImageArea &surface, bool flag) override;

private:
    QPointer<TextTool> mTextTool;
    QPointer<ImageArea> mSurface; // where the last click was; the text is committed there
    QString mText;
};
