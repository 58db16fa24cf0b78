// What the interaction controller does to its dialogs, on a display of its own: placing them in a
// main window that does not stand at the screen's origin, for a top-level dialog and for children,
// and dropping one, also from inside its own signal.
#include "interactiondialogs.h"
#include "interactionplacement.h"

#include <corekit/datasingleton.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window 200 pixels right of and 120 below the screen's origin, as a desktop panel
// leaves it, with the courseware area at (150, 80), 1000 x 600.
class InteractionDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main.move(200, 120);
        ASSERT_TRUE(testsupport::waitUntil([&] { return main.mapToGlobal(QPoint(0, 0)) == QPoint(200, 120); }, 5000));
        DataSingleton *state = DataSingleton::Instance();
        state->m_pTopWidget = &main;
        state->setClassType(GlobalEnum::ClassTypeOVN);
        state->setPptPosition(QPoint(150, 80));
        state->setPptSize(QSize(1000, 600));
    }

    void TearDown() override { DataSingleton::Instance()->m_pTopWidget = nullptr; }

    widgetprobe::Window main{QSize(1280, 720)};
};

} // namespace

TEST_F(InteractionDialogs, ARuleIsMappedThroughTheMainWindow)
{
    QDialog window(&main); // a top-level dialog with the main window as its Qt parent
    window.resize(320, 240);
    QWidget child(&main);
    child.resize(320, 240);
    QWidget frame(&main);
    frame.setGeometry(50, 40, 900, 600);
    QWidget grandchild(&frame);
    grandchild.resize(320, 240);

    const QRect mainRect(0, 0, 1280, 720);
    const QSize size(320, 240);
    const struct
    {
        const char *rule;
        std::function<void(QWidget *)> place;
        QPoint point; // in the main window
    } rules[] = {
        {"courseware centre", interactiondialogs::placeAtCoursewareCentre,
         interactionplacement::coursewareCentre(QPoint(150, 80), QSize(1000, 600), size)},
        {"setting dialog", interactiondialogs::placeBySettingRule, interactionplacement::settingDialog(mainRect, size, false)},
        {"bottom right", interactiondialogs::placeAtBottomRight, interactionplacement::bottomRight(mainRect, size)},
    };
    for (const auto &rule : rules) {
        SCOPED_TRACE(rule.rule);
        rule.place(&window);
        EXPECT_EQ(window.pos(), rule.point + QPoint(200, 120)) << "on the screen";
        rule.place(&child);
        EXPECT_EQ(child.pos(), rule.point);
        rule.place(&grandchild);
        EXPECT_EQ(grandchild.pos(), rule.point - QPoint(50, 40));
    }
    // A dialog shown where it was put stands there on the screen.
    interactiondialogs::placeAtBottomRight(&window);
    window.show();
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.mapToGlobal(QPoint(0, 0)) == QPoint(1159, 599); }, 5000));
}

TEST_F(InteractionDialogs, ADroppedDialogIsHiddenCutOffAndDeletedLater)
{
    QObject owner;
    int ownerHeard = 0;
    int dialogHeard = 0;
    const auto make = [&] {
        auto *dialog = new QDialog(&main);
        QObject::connect(dialog, &QObject::objectNameChanged, &owner, [&] { ++ownerHeard; });
        QObject::connect(&owner, &QObject::objectNameChanged, dialog, [&] { ++dialogHeard; });
        dialog->show();
        return QPointer<QDialog>(dialog);
    };

    QPointer<QDialog> member = make();
    QDialog *raw = member;
    QPointer<QDialog> watch = member;
    interactiondialogs::drop(member, &owner);
    EXPECT_TRUE(member.isNull()) << "the member is nulled at once";
    ASSERT_FALSE(watch.isNull()) << "deleted later, not now";
    EXPECT_FALSE(raw->isVisible());
    raw->setObjectName(QStringLiteral("after"));
    owner.setObjectName(QStringLiteral("after"));
    EXPECT_EQ(ownerHeard, 0);
    EXPECT_EQ(dialogHeard, 0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return watch.isNull(); }, 5000));

    // From inside one of its own signals, and a second drop of the nulled member does nothing.
    member = make();
    watch = member;
    QObject::connect(member.data(), &QDialog::finished, &owner, [&] { interactiondialogs::drop(member, &owner); });
    member->done(0);
    EXPECT_TRUE(member.isNull());
    interactiondialogs::drop(member, &owner);
    EXPECT_TRUE(testsupport::waitUntil([&] { return watch.isNull(); }, 5000));
}
