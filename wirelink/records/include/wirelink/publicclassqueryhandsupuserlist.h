// One page of the students with a raised hand in the public class.
#pragma once

#include <wirelink/context.h>
#include <wirelink/handsupuserinfo.h>

#include <QString>
#include <QVector>

struct PublicClassQueryHandsUpUserList : public Context
{
    QVector<HandsUpUserInfo> user_list; // this page's students, in the server's order
    QString stage_id;                   // the stage the list belongs to
    quint32 total_num = 0;              // hands up over all pages
};
