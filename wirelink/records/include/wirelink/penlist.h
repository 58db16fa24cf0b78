// The elements of one courseware page or board, owned by the list.
#pragma once

#include <wirelink/board_struct.h>
#include <wirelink/context.h>
#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <QMetaType>
#include <QVector>
#include <QtGlobal>

#include <utility>

// Destroying the list destroys each element. A copy (and a copy assignment, and a by-value
// argument of a queued signal) is deep: every element is copied into a new record of its kind
// and the source keeps its own; a move hands the elements over and leaves the source empty.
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

    // A new element with equal fields, owned by the caller, of the record its kind names: a
    // text (kind 9) becomes a text_struct and every other kind a device_struct, so whoever
    // reads a copied list by kind reads each element as what it is. When the source is not the
    // record its kind names, only the common fields are copied. Null stays null.
    static board_struct *copyElement(const board_struct *element)
    {
        if (!element)
            return nullptr;
        if (element->type == ElementText) {
            if (const auto *text = dynamic_cast<const text_struct *>(element))
                return new text_struct(*text);
            return withCommonFields<text_struct>(*element);
        }
        if (const auto *device = dynamic_cast<const device_struct *>(element))
            return new device_struct(*device);
        return withCommonFields<device_struct>(*element);
    }

    QVector<board_struct *> pens; // in the order received or read
    qint32 current_step = 0;      // the page's animation step with a page's list; 0 when built here

private:
    template <typename Record>
    static Record *withCommonFields(const board_struct &element)
    {
        auto *copy = new Record;
        static_cast<board_struct &>(*copy) = element;
        return copy;
    }

    void deleteElements()
    {
        for (board_struct *element : pens)
            delete element;
        pens.clear();
    }
};

Q_DECLARE_METATYPE(PenList)

// Registers the element list and the element under the names "PenList" and "board_struct", so
// that a list travels by value through a queued signal (to a drawing thread). The drawing
// surface calls it when it is built; calling it again does no harm.
inline void registerPenListMetaTypes()
{
    qRegisterMetaType<PenList>("PenList");
    qRegisterMetaType<board_struct>("board_struct");
}
