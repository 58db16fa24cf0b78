// One examination configured for the lesson.
#pragma once

#include <QString>

struct ExaminationConfigItem
{
    QString exercise_id;
    QString examination; // the examination text as the question-bank page gives it, unread
    QString exercise_name;
};
