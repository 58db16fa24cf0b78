// The updater's message box as the user meets it: title, text, the one OK button, its fixed size
// above other windows; pictures of it in both languages for the gallery.
#include "tipsmessage.h"
#include "updaterun.h"

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Shows the box without blocking, where exec() would wait for a click, and takes its picture once
// it is on screen. The window handle is tested before use because it is null until the native
// window exists.
QPixmap shownBox(const QString &text)
{
    TipsMessage box(text);
    box.show();
    testsupport::waitUntil([&] { return box.isVisible() && box.windowHandle() && box.windowHandle()->isExposed(); }, 5000);
    return QPixmap::fromImage(widgetprobe::shot(&box));
}

} // namespace

TEST(TipsMessage, AWarningWithOneOkButtonOfAFixedSize)
{
    const QString text = QStringLiteral("deleteNotNeededFiles failed! \n reason: description file not exist or open failed!");
    TipsMessage box(text);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Tips"));
    EXPECT_EQ(box.text(), text);
    EXPECT_EQ(box.icon(), QMessageBox::Warning);
    // An assertion that stops the test, since first() on the next line needs a list that is not
    // empty.
    ASSERT_EQ(box.buttons().size(), 1);
    EXPECT_EQ(box.standardButton(box.buttons().first()), QMessageBox::Ok);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box.parentWidget(), nullptr);

    box.show();
    // Size and label are checked after this wait, because QMessageBox lays itself out when it is
    // shown.
    ASSERT_TRUE(testsupport::waitUntil([&] { return box.windowHandle() && box.windowHandle()->isExposed(); }, 5000));
    EXPECT_EQ(box.size(), QSize(300, 200));
    EXPECT_EQ(static_cast<QAbstractButton *>(box.defaultButton()), box.button(QMessageBox::Ok));
    // The whole text is shown, wrapped inside the box.
    QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    // The label is found by the object name QMessageBox gives it inside Qt.
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(box.rect().contains(label->geometry()));
    EXPECT_TRUE(label->wordWrap());
    // The height the wrapped text needs at the label's width must not exceed the label's height,
    // or lines would be cut off.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
}

TEST(TipsMessage, PicturesForTheGallery)
{
    const QString rename = QStringLiteral("update failed! \n reason: rename '%1' failed!");
    gallery::Sheet sheet(QStringLiteral("updater: the message box of a failed update"), 700);
    sheet.add(QStringLiteral("\"Tips\" (English)"), shownBox(rename.arg(QStringLiteral("libcorekit.so"))));
    {
        // The translation is held for this block. The text must go through UpdateRun::tr with the
        // exact source string, as that class is the context it is looked up in.
        gallery::Translation chinese(QStringLiteral("updater_zh_CN"));
        ASSERT_TRUE(chinese.loaded());
        sheet.add(QStringLiteral("\"Tips\" (Chinese)"),
                  shownBox(UpdateRun::tr("update failed! \n reason: rename '%1' failed!").arg(QStringLiteral("libcorekit.so"))));
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("updater-message-box"), sheet.finish()).isEmpty());
}
