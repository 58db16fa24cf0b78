// The placement rules of the interaction dialogs from a table, with and without the partner
// recording's shift.
#include "interactionplacement.h"

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

using namespace interactionplacement;

TEST(InteractionPlacement, TheCoursewareCentre)
{
    const struct
    {
        QPoint pptPosition;
        QSize pptSize;
        QSize dialog;
        QPoint expected;
    } rows[] = {
        {{150, 80}, {1000, 600}, {400, 300}, {450, 230}},
        // Odd sizes: each half is an integer half, rounded down.
        {{151, 81}, {1001, 601}, {401, 301}, {451, 231}},
        {{0, 0}, {1280, 720}, {1280, 720}, {0, 0}},
        // A dialog larger than the area stands out of it on every side.
        {{100, 100}, {200, 100}, {400, 300}, {0, 0}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(coursewareCentre(row.pptPosition, row.pptSize, row.dialog), row.expected)
            << row.pptPosition.x() << "," << row.pptPosition.y() << " " << row.dialog.width();
}

TEST(InteractionPlacement, TheSettingDialogsAndTheBottomRightCorner)
{
    const struct
    {
        QRect main;
        QSize dialog;
        bool partner;
        QPoint setting;     // the setting-dialog rule
        QPoint bottomRight; // the bottom-right rule, never shifted
    } rows[] = {
        // QRect::bottomRight is the last pixel: (1279, 719).
        {{0, 0, 1280, 720}, {320, 240}, false, {859, 379}, {959, 479}},
        {{0, 0, 1280, 720}, {320, 240}, true, {-421, 379}, {959, 479}},
        {{0, 0, 1920, 1080}, {565, 400}, false, {1254, 579}, {1354, 679}},
        {{0, 0, 1920, 1080}, {565, 400}, true, {-666, 579}, {1354, 679}},
        // A window smaller than the dialog with its inset: the corner goes above and left of it.
        {{0, 0, 300, 200}, {320, 240}, false, {-121, -141}, {-21, -41}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.main.width() << "x" << row.main.height() << " partner " << row.partner);
        EXPECT_EQ(settingDialog(row.main, row.dialog, row.partner), row.setting);
        EXPECT_EQ(bottomRight(row.main, row.dialog), row.bottomRight);
    }
}
