// One page of the list of praised students.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QVector>

struct PraiseListInfo : public Context
{
    QVector<QString> user_list; // this page's entries, in the server's order
    int total_num = 0;          // entries in the whole list
    int total_page = 0;
    int current_page = 0;
};
