// The results of one question of an examination.
#pragma once


struct ExaminationOverviewItem
{
    int question_index = 0;
    int question_type = 0;
    int completion_count = 0;
    int correct_count = 0;
};
