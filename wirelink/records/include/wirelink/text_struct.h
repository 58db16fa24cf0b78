// A text item of a page or board.
#pragma once

#include <wirelink/board_struct.h>

#include <QFont>
#include <QRect>
#include <QString>

struct text_struct : public board_struct
{
    QString content;
    QFont font; // only its point size is kept and sent
    QRect rect; // the text box, in surface pixels
};
