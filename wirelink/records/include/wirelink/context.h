// Base of every result record the protocol library hands to the program.
#pragma once

#include <QString>
#include <QtGlobal>

// A response whose data fit these fields arrives as a bare Context (a result code, a new
// status, a user id...); every other record derives from it and adds data members only.
// Records are passed around and kept by value, so copying copies every member.
struct Context
{
    Context() = default;
    Context(const Context &) = default;
    Context(Context &&) = default;
    Context &operator=(const Context &) = default;
    Context &operator=(Context &&) = default;
    virtual ~Context() = default;

    qint32 code = 0;
    QString msg;
    QString extra;
};
