// The records of interactive courseware: the room's courseware with their pages and questions, as
// the courseware configuration answer gives them and as the courseware feature hands them around.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QStringList>
#include <QVector>

// One question of a courseware page; also what a courseware exercise's start request is built from.
struct coursewareQuestion : public Context
{
    QStringList right_answer; // the right answers, in order
    QString question_type;    // as the courseware names it
    int submit_type = 0;      // how answers are submitted (the schema's CoursewareExerciseSubmitType)
};

// One page of an interactive courseware.
struct coursewarePageInfo : public Context
{
    QString page_name;         // the name of the page's folder
    int question_count = -2;   // -2 until filled
    bool has_question = false;
    QVector<coursewareQuestion> questions;
};

// One interactive courseware.
struct coursewareInfo : public Context
{
    QString courseware_id;
    QString base_url;           // the room's courseware host followed by the answer's base address
    int page_count = 0;
    float aspect_ratio = 0.0f;
    int version_number = 1;
    int pages_with_question = 0;
    QString courseware_name;
    int sequence_number = 0;    // the position among the room's courseware
    bool is_current_used = false;
    int extra1 = 1;             // extra1 to extra3 are not filled from the answer
    int extra2 = 0;
    int extra3 = 0;
    QVector<coursewarePageInfo> pages;
};

// The room's interactive courseware configuration. Copies are independent: every courseware
// with its pages and their questions is copied by value.
struct getCoursewareInfo : public Context
{
    QVector<coursewareInfo> coursewares; // in the server's order
};
