// Pictures of the teaching area's small dialogs for a person to look at (build/tests/gallery, or
// TAVORA_GALLERY_DIR): the reload confirmation, the answering time with a time chosen and with
// its minutes list open, the publishing countdown; and one sheet of them (the picture of docs/).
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

void keep(gallery::Sheet &sheet, const QString &name, const QString &caption, const QPixmap &picture)
{
    EXPECT_FALSE(gallery::save(name, picture).isEmpty()) << qPrintable(name);
    sheet.add(caption, picture);
}

} // namespace

TEST(DialogGallery, TheThreeDialogs)
{
    widgetprobe::Window parent(QSize(800, 600));
    gallery::Sheet sheet(QStringLiteral("The courseware's small dialogs"), 1200);

    auto *refresh = new CPptRefreshTipDlg(&parent);
    keep(sheet, QStringLiteral("ppt-refresh-tip"), QStringLiteral("reload confirmation"), shown(refresh));
    delete refresh;

    auto *time = new CInterPptTimeSetDlg(&parent);
    const QList<QComboBox *> boxes = time->findChildren<QComboBox *>();
    ASSERT_EQ(boxes.size(), 2);
    boxes[0]->setCurrentIndex(2);
    boxes[1]->setCurrentIndex(3);
    keep(sheet, QStringLiteral("ppt-time-set"), QStringLiteral("answering time, 2 minutes 30 seconds"), shown(time));
    // The minutes list open below its box, drawn into the dialog's picture where it shows.
    boxes[0]->showPopup();
    QWidget *list = boxes[0]->view()->window();
    ASSERT_TRUE(testsupport::waitUntil([list] { return list->isVisible(); }));
    testsupport::waitUntil([] { return false; }, 60);
    QPixmap open = time->grab();
    const QPixmap listShot = list->grab();
    const QPoint listAt = list->mapToGlobal(QPoint()) - time->mapToGlobal(QPoint());
    QPixmap withList(qMax(open.width(), listAt.x() + listShot.width()), qMax(open.height(), listAt.y() + listShot.height()));
    withList.fill(Qt::transparent);
    {
        QPainter painter(&withList);
        painter.drawPixmap(0, 0, open);
        painter.drawPixmap(listAt, listShot);
    }
    boxes[0]->hidePopup();
    keep(sheet, QStringLiteral("ppt-time-set-open"), QStringLiteral("answering time, minutes list open"), withList);
    delete time;

    auto *publishing = new CInterPptPublishingDlg(65, &parent);
    keep(sheet, QStringLiteral("ppt-publishing"), QStringLiteral("publishing countdown"), shown(publishing));
    delete publishing;

    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-courseware-dialogs"), sheet.finish()).isEmpty());
}
