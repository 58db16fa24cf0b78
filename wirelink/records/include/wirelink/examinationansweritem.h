// The answer to one question of an examination.
#pragma once

#include <QString>
#include <QStringList>

struct ExaminationAnswerItem
{
    int question_index = 0;
    bool is_right = false;
    QStringList examination_options; // the chosen options, in the server's order
    QString examination_answer;
};
