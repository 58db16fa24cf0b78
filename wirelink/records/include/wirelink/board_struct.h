// One mark on a courseware page or the whiteboard: what every element has, and the kinds of element.
#pragma once

#include <wirelink/context.h>

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// The kind of an element; the same number is the drawing surface's instrument index. 0 is no
// instrument and never the kind of an element; a spray has a cursor only and is never built.
enum WhiteboardElementKind {
    ElementNone = 0,
    ElementEraser = 2,     // device_struct: the eraser's path, line_width its size
    ElementPencil = 3,     // device_struct: the sampled path with pressure and time
    ElementSolidLine = 4,  // device_struct: press and release
    ElementSpray = 5,
    ElementRectangle = 6,  // device_struct: opposite corners
    ElementEllipse = 7,    // device_struct: the bounding corners
    ElementArrow = 8,      // device_struct: tail, then head
    ElementText = 9,       // text_struct
    ElementClear = 10,     // device_struct without points: clears the page
    ElementDashedLine = 11 // device_struct: press and release
};

// Coordinates of an element are pixels of a surface of width x height; elements live on the
// heap and travel by pointer (a PenList owns the ones it holds). Copying a board_struct from
// any element keeps the common fields only. The Context fields carry nothing here.
struct board_struct : public Context
{
    qint32 pencil_id = 0;   // assigned by the server; 0 until it has
    qint32 page_num = 0;    // the courseware page, or the board's id in a board's list
    qint32 width = 0;       // the size of the surface it was drawn on
    qint32 height = 0;
    QString ppt_id;         // the courseware's id; on the whiteboard the board id in decimal
    QString msg_no;         // in the answer to an element request only: the request's message number
    qint32 type = 0;        // WhiteboardElementKind
    QColor color;           // invalid until filled
    bool is_revoked = false; // undone: not drawn
    qint32 inner_index = 0; // the position inside a page of web courseware, 0 for image pages
};

// Registered under its own name by registerPenListMetaTypes (penlist.h).
Q_DECLARE_METATYPE(board_struct)
