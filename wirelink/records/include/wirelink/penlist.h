// The elements of one courseware page or board, owned by the list.
#pragma once

#include <wirelink/board_struct.h>
#include <wirelink/context.h>
#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <QVector>
#include <QtGlobal>

#include <utility>

// Destroying the list destroys each element. A copy (and a copy assignment) is deep: every
// element is copied into a new one of its own record type and the source keeps its own;
// a move hands the elements over and leaves the source empty.
struct PenList : public Context
{
    PenList() = default;

    PenList(const PenList &other)
        : Context(other)
        , current_step(other.current_step)
    {
        pens.reserve(other.pens.size());
        for (const board_struct *element : other.pens)
            pens.append(copyElement(element));
    }

    PenList(PenList &&other) noexcept
        : Context(std::move(other))
        , pens(std::move(other.pens))
        , current_step(other.current_step)
    {
        other.pens.clear();
    }

    PenList &operator=(const PenList &other)
    {
        if (this != &other) {
            PenList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    PenList &operator=(PenList &&other) noexcept
    {
        if (this != &other) {
            deleteElements();
            Context::operator=(std::move(other));
            pens = std::move(other.pens);
            other.pens.clear();
            current_step = other.current_step;
        }
        return *this;
    }

    ~PenList() override { deleteElements(); }

    // A new element of the same record type with equal fields, owned by the caller. A text
    // (kind 9) is a text_struct and every other kind a device_struct; the record type that
    // was built decides, so that nothing is read as what it is not. Null stays null.
    static board_struct *copyElement(const board_struct *element)
    {
        if (!element)
            return nullptr;
        if (const auto *text = dynamic_cast<const text_struct *>(element))
            return new text_struct(*text);
        if (const auto *device = dynamic_cast<const device_struct *>(element))
            return new device_struct(*device);
        auto *bare = new device_struct;
        static_cast<board_struct &>(*bare) = *element;
        return bare;
    }

    QVector<board_struct *> pens; // in the order received or read
    qint32 current_step = 0;      // the page's animation step with a page's list; 0 when built here

private:
    void deleteElements()
    {
        for (board_struct *element : pens)
            delete element;
        pens.clear();
    }
};
