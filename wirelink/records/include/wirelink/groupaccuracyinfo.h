// One group's accuracy in a vote's group competition.
#pragma once

#include <QString>
#include <QVector>

struct groupAccuracyInfo
{
    QString group_id;
    int rank = 0;
    double accuracy = 0.0; // widened from the wire's single precision
    int right_count = 0;
    int wrong_count = 0;
    QString asistant_nickname; // the group's assistant, so spelled on the wire
    QVector<QString> right_nicknames; // in the server's order
    QVector<QString> wrong_nicknames;
};
