// Pictures of the teaching area's small dialogs for a person to look at (build/tests/gallery, or
// TAVORA_GALLERY_DIR): the reload confirmation, the answering time with a time chosen and with
// its minutes list open, the publishing countdown; in English (the sheet of docs/) and in
// Chinese, each with the program's translation installed.
#include <ppt/cinterpptpublishingdlg.h>
#include <ppt/cinterppttimesetdlg.h>
#include <ppt/cpptrefreshtipdlg.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPixmap shown(PopupDialog *dialog)
{
    dialog->show(true);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    testsupport::waitUntil([] { return false; }, 60);
    return dialog->grab();
}

// The dialog with the box's list open below it, as the teacher sees them.
QPixmap withListOpen(QWidget *dialog, QComboBox *box)
{
    box->showPopup();
    QWidget *list = box->view()->window();
    EXPECT_TRUE(testsupport::waitUntil([list] { return list->isVisible(); }));
    testsupport::waitUntil([] { return false; }, 60);
    const QPixmap open = dialog->grab();
    const QPixmap listShot = list->grab();
    const QPoint listAt = list->mapToGlobal(QPoint()) - dialog->mapToGlobal(QPoint());
    QPixmap picture(qMax(open.width(), listAt.x() + listShot.width()), qMax(open.height(), listAt.y() + listShot.height()));
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, open);
        painter.drawPixmap(listAt, listShot);
    }
    box->hidePopup();
    return picture;
}

void pictures(const QString &language, const QString &sheetName, const QString &title)
{
    gallery::Translation translation(QStringLiteral("tavora_") + language);
    ASSERT_TRUE(translation.loaded()) << qPrintable(language);
    widgetprobe::Window parent(QSize(800, 600));
    gallery::Sheet sheet(title, 920);
    auto keep = [&](const QString &name, const QString &caption, const QPixmap &picture) {
        const QPixmap cropped = gallery::cropToInk(picture);
        EXPECT_FALSE(gallery::save(name + QLatin1Char('-') + language, cropped).isEmpty()) << qPrintable(name);
        sheet.add(caption, cropped);
    };

    auto *refresh = new CPptRefreshTipDlg(&parent);
    keep(QStringLiteral("ppt-refresh-tip"), QStringLiteral("reload confirmation"), shown(refresh));
    delete refresh;

    auto *time = new CInterPptTimeSetDlg(&parent);
    const QList<QComboBox *> boxes = time->findChildren<QComboBox *>();
    ASSERT_EQ(boxes.size(), 2);
    boxes[0]->setCurrentIndex(2);
    boxes[1]->setCurrentIndex(3);
    keep(QStringLiteral("ppt-time-set"), QStringLiteral("answering time, 2:30 chosen"), shown(time));
    keep(QStringLiteral("ppt-time-set-open"), QStringLiteral("answering time, the minutes list open"),
         withListOpen(time, boxes[0]));
    delete time;

    auto *publishing = new CInterPptPublishingDlg(65, &parent);
    keep(QStringLiteral("ppt-publishing"), QStringLiteral("publishing countdown"), shown(publishing));
    delete publishing;

    EXPECT_FALSE(gallery::save(sheetName, sheet.finish()).isEmpty());
}

} // namespace

TEST(DialogGallery, TheThreeDialogsInEnglish)
{
    pictures(QStringLiteral("en_US"), QStringLiteral("tavora-courseware-dialogs"),
             QStringLiteral("The courseware's small dialogs"));
}

TEST(DialogGallery, TheThreeDialogsInChinese)
{
    pictures(QStringLiteral("zh_CN"), QStringLiteral("tavora-courseware-dialogs-zh"),
             QStringLiteral("The courseware's small dialogs, in Chinese"));
}
