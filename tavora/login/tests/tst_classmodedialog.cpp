// The class-mode dialog as a real widget: its layout, the drawing of the selection, the picture
// buttons' clicks with their records, and the one report of the confirm button under exec().
#include "cclassmodeselectdialog.h"
#include "logintestsupport.h"

#include <corekit/clickablelabel.h>

#include <testsupport/gallery.h>
#include <testsupport/reportlog.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using logintest::click;

// The pointers are borrowed: the labels are children of the dialog, so a Buttons must not be used
// after its dialog is gone. A member stays null when no label was found at its place, which is why
// the tests assert on the members they rely on before going further.
struct Buttons
{
    ClickableLabel *window = nullptr;
    ClickableLabel *full = nullptr;
    ClickableLabel *confirm = nullptr;
};

// The dialog's three buttons, told apart by their places: the two pictures side by side on one
// row, the confirm button below them.
Buttons buttonsOf(CClassModeSelectDialog &dialog)
{
    Buttons buttons;
    // Only direct children are searched, so a label nested inside another child widget cannot be
    // mistaken for one of the three buttons.
    for (ClickableLabel *label : dialog.findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // With a width of 413 the halfway mark is 206, so the picture at x 31 is the left one and
        // the picture at x 216 the right one. If the row moves away from y 120, both pictures fall
        // through to the last branch, window and full stay null, and the null checks report it.
        if (label->y() == 120 && label->x() < dialog.width() / 2)
            buttons.window = label;
        else if (label->y() == 120)
            buttons.full = label;
        else
            buttons.confirm = label;
    }
    return buttons;
}

// Gives a null image when the button has no normal icon. Both image helpers convert to ARGB32
// because QImage takes the format into account when comparing, and equal pictures in different
// formats would count as different.
QImage normalImage(ClickableLabel *button)
{
    QPixmap *icon = button->getIcon(ClickableLabel::NormalIcon);
    return icon ? icon->toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

QImage resourceImage(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(ClassModeDialog, LayoutFollowsTheFixedSizeAndStartsOnTheCoursewareScreen)
{
    CClassModeSelectDialog dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(413, 338));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.classMode(), GlobalEnum::RecordingWindow);

    const Buttons buttons = buttonsOf(dialog);
    ASSERT_NE(buttons.window, nullptr);
    ASSERT_NE(buttons.full, nullptr);
    ASSERT_NE(buttons.confirm, nullptr);
    // Two 154-pixel pictures share the width with gaps of 31.
    EXPECT_EQ(buttons.window->geometry(), QRect(31, 120, 154, 92));
    // The right picture starts at 31 + 154 + 31 = 216.
    EXPECT_EQ(buttons.full->geometry(), QRect(216, 120, 154, 92));
    // Integer division puts the confirm button at x 134 (269 / 2), and its top at y 258.
    EXPECT_EQ(buttons.confirm->geometry(), QRect((413 - 144) / 2, 338 - 80, 144, 45));

    // The selected picture stands alone; the other one carries its caption over its picture.
    EXPECT_EQ(normalImage(buttons.window), resourceImage(QStringLiteral(":/res/popup/window_recording_selected.png")));
    const QImage full = normalImage(buttons.full);
    EXPECT_EQ(full.size(), QSize(154, 92));
    // The size is that of the bare picture but the pixels must differ, which shows that the
    // caption was drawn during construction, before any click or show.
    EXPECT_NE(full, resourceImage(QStringLiteral(":/res/popup/full_recording_unselected.png")));
}

TEST(ClassModeDialog, SelectingRedrawsBothPicturesAndTheSameSelectionNothing)
{
    CClassModeSelectDialog dialog(nullptr);
    dialog.show(true);
    const Buttons buttons = buttonsOf(dialog);
    ASSERT_NE(buttons.full, nullptr);
    // Marked before the first click, so that the comparison of records at the end sees this test's
    // clicks and nothing older.
    const qint64 mark = reportlog::mark();

    // Taken before the click, because the check after it compares the pointer the label hands out,
    // not the pixels: choosing the mode that is already selected must leave the icon object in
    // place.
    QPixmap *const windowIcon = buttons.window->getIcon(ClickableLabel::NormalIcon);
    click(buttons.window); // already selected
    EXPECT_EQ(buttons.window->getIcon(ClickableLabel::NormalIcon), windowIcon);
    EXPECT_EQ(dialog.classMode(), GlobalEnum::RecordingWindow);

    click(buttons.full);
    EXPECT_EQ(dialog.classMode(), GlobalEnum::RecordingFull);
    EXPECT_EQ(normalImage(buttons.full), resourceImage(QStringLiteral(":/res/popup/full_recording_selected.png")));
    const QImage window = normalImage(buttons.window);
    EXPECT_EQ(window.size(), QSize(154, 92));
    // The mirror image of the starting state: having lost the selection, the left picture now
    // carries a caption and so differs from its bare resource.
    EXPECT_NE(window, resourceImage(QStringLiteral(":/res/popup/window_recording_unselected.png")));
    // The positions stay.
    EXPECT_EQ(buttons.window->pos(), QPoint(31, 120));
    EXPECT_EQ(buttons.full->pos(), QPoint(216, 120));

    click(buttons.window);
    EXPECT_EQ(dialog.classMode(), GlobalEnum::RecordingWindow);
    // Three clicks give three records in click order, including the first one, which changed
    // nothing. The comparison is exact, so the trailing space in each text counts.
    EXPECT_EQ(logintest::actionsSince(mark),
              (QStringList{
                  QStringLiteral("CClassModeSelectDialog::slot_windowRecordingClicked|"
                                 "CClassModeSelectDialog::m_pWindowRecordingBtn BtnClicked "),
                  QStringLiteral("CClassModeSelectDialog::slot_fullRecordingClicked|"
                                 "CClassModeSelectDialog::m_pFullRecordingBtn BtnClicked "),
                  QStringLiteral("CClassModeSelectDialog::slot_windowRecordingClicked|"
                                 "CClassModeSelectDialog::m_pWindowRecordingBtn BtnClicked "),
              }));
}

// Confirming reports the selected mode once and ends exec() accepted; the table's first row is
// the dialog confirmed at once.
TEST(ClassModeDialog, ConfirmReportsTheChoiceOnceAndEndsExecAccepted)
{
    const struct
    {
        bool pickFull;
        GlobalEnum::ClassRecordingMode reported;
    } cases[] = {{false, GlobalEnum::RecordingWindow}, {true, GlobalEnum::RecordingFull}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.pickFull ? "full screen" : "courseware screen");
        // QSignalSpy stores signal arguments as QVariants, so the enum has to be known to the
        // meta-type system before the spy sees a signal carrying it.
        qRegisterMetaType<GlobalEnum::ClassRecordingMode>();
        CClassModeSelectDialog dialog(nullptr);
        QSignalSpy reports(&dialog, &CClassModeSelectDialog::broadClassMode);
        const Buttons buttons = buttonsOf(dialog);
        ASSERT_NE(buttons.confirm, nullptr);
        const qint64 mark = reportlog::mark();
        // exec() blocks in its own event loop, so the clicks are queued beforehand and run once
        // that loop turns. The captured references stay valid because exec() returns before the
        // loop body's scope ends. Without the confirm click nothing here would end exec().
        QTimer::singleShot(0, &dialog, [&] {
            if (row.pickFull)
                click(buttons.full);
            // Choosing a picture alone must not send the signal; only the confirm button does.
            EXPECT_EQ(reports.count(), 0);
            click(buttons.confirm);
        });
        EXPECT_EQ(dialog.exec(), PopupDialog::Ok);
        EXPECT_FALSE(dialog.isVisible());
        // A fatal check, since the next statement reads the first entry of the spy.
        ASSERT_EQ(reports.count(), 1);
        EXPECT_EQ(reports.at(0).at(0).value<GlobalEnum::ClassRecordingMode>(), row.reported);
        // Looks for the record among others, because the full-screen row also records the click on
        // its picture.
        EXPECT_TRUE(logintest::actionsSince(mark).contains(
            QStringLiteral("CClassModeSelectDialog::slot_confirmClicked|CClassModeSelectDialog::m_pConfirmBtn BtnClicked ")));
    }
}

TEST(ClassModeDialog, Pictures)
{
    // Created before the dialog, since the caption is already drawn in the dialog's constructor
    // and would otherwise miss the translation.
    gallery::Translation english(QStringLiteral("tavora_en_US")); // the texts as the program shows them
    EXPECT_TRUE(english.loaded());
    CClassModeSelectDialog dialog(nullptr);
    dialog.show(true);
    EXPECT_TRUE(logintest::saveToGallery(QStringLiteral("class-mode-courseware"), &dialog));
    click(buttonsOf(dialog).full);
    EXPECT_TRUE(logintest::saveToGallery(QStringLiteral("class-mode-full-screen"), &dialog));
}
