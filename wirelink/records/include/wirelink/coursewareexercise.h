// The exercises of interactive courseware: the answers to starting and stopping one, its analysis and the room's list.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QVector>
#include <QtGlobal>

// The answer to a start or a stop; extra carries the request's message number.
struct coursewareExerciseStartRes : public Context
{
    QString courseware_exercise_id; // the start answer's only
};

// One question of a running exercise.
struct CoursewareExerciseAnalysis : public Context
{
    QString courseware_exercise_id;
    int question_index = 0;
    int completion_count = 0; // students who answered
    int correct_count = 0;    // students who answered right
    int online_user_count = 0;
    int extra_count = 0;      // not in the answer
};

// One exercise of the room.
struct coursewareExerciseItem
{
    QString courseware_exercise_id;
    QString courseware_id;
    quint32 page_num = 0;
    quint32 countdown_seconds = 0;
    quint64 start_time = 0; // as the server gives it
};
static_assert(alignof(coursewareExerciseItem) == 8, "an exercise item is 8-byte aligned");

// The room's exercises; extra carries the request's message number.
struct CoursewareExerciseStatus : public Context
{
    QString unfinished_courseware_exercise_id; // the one still running, empty when none
    QVector<coursewareExerciseItem> exercises; // in the server's order
};
