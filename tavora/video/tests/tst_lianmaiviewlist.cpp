// The co-streaming hands-up list under real clicks: a page's rows, the page buttons and the pages
// asked for, the stage button's faces and signals, the stage-up lock with its tip, and avatars
// fetched from a local server by user id.
#include <video/lianmaiviewlist.h>

#include "lianmaiviewitem.h"
#include "openclasstestsupport.h"

#include <common/filedownloaderctrl.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>

using openclasstest::page;

namespace {

class HandsUpList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataSingleton::Instance()->m_pTopWidget = &window;
        list.setParent(&window);
        list.move(10, 10);
        list.show();
    }
    void TearDown() override { DataSingleton::Instance()->m_pTopWidget = nullptr; }

    QList<LianmaiViewItem *> rows() const { return list.findChildren<LianmaiViewItem *>(); }
    QStringList shownIds() const
    {
        QStringList ids;
        for (LianmaiViewItem *row : rows()) {
            if (!row->isHidden())
                ids << row->userId();
        }
        return ids;
    }
    ClickableLabel *button(const char *name) const { return list.findChild<ClickableLabel *>(QLatin1String(name)); }
    static ClickableLabel *stageButton(LianmaiViewItem *row) { return row->findChild<ClickableLabel *>(QStringLiteral("stageButton")); }
    // Both page buttons' enabled states.
    std::pair<bool, bool> pageButtons() const
    {
        return {button("previousPageButton")->isEnabled(), button("nextPageButton")->isEnabled()};
    }

    widgetprobe::Window window{QSize(320, 700)};
    LianmaiViewList list;
};

QByteArray pngOf(const QColor &colour)
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(HandsUpList, PagesAndTheirButtons)
{
    QSignalSpy asked(&list, &LianmaiViewList::queryPage);
    EXPECT_EQ(pageButtons(), std::make_pair(false, false)) << "before any page";

    // A page of 25 from a total of 45: the first 20 rows, three pages.
    list.setUserList(page(1, 25, 45));
    ASSERT_EQ(shownIds().size(), 20);
    EXPECT_EQ(shownIds().first(), QStringLiteral("3001"));
    EXPECT_EQ(shownIds().last(), QStringLiteral("3020"));
    EXPECT_EQ(list.pageCount(), 3);
    EXPECT_EQ(pageButtons(), std::make_pair(false, true));

    // The previous page of page 1 is asked for again; the next one moves on.
    widgetprobe::click(button("nextPageButton"), QPoint(30, 12));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.takeFirst().at(0).toInt(), 2);
    EXPECT_EQ(pageButtons(), std::make_pair(false, true)) << "the buttons follow the owner's answer";
    list.setUserList(page(21, 20, 45));
    EXPECT_EQ(pageButtons(), std::make_pair(true, true));
    widgetprobe::click(button("nextPageButton"), QPoint(30, 12));
    list.setUserList(page(41, 5, 45));
    EXPECT_EQ(shownIds(), QStringList({"3041", "3042", "3043", "3044", "3045"}));
    EXPECT_EQ(pageButtons(), std::make_pair(true, false));
    widgetprobe::click(button("previousPageButton"), QPoint(30, 12));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 3);
    EXPECT_EQ(asked.at(1).at(0).toInt(), 2);
    list.setUserList(page(21, 20, 45));

    // The hands went down meanwhile: one page left, and the list is back on it.
    list.setUserList(page(1, 20, 20));
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_EQ(pageButtons(), std::make_pair(false, false));

    list.resetPage();
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_EQ(list.pageCount(), 0);
    EXPECT_EQ(pageButtons(), std::make_pair(false, false));
    list.setUserList(page(1, 0, 0));
    EXPECT_EQ(pageButtons(), std::make_pair(false, false)) << "no hands up";
}

TEST_F(HandsUpList, RowsShowTheirStudents)
{
    PublicClassQueryHandsUpUserList record = page(1, 4, 4);
    record.user_list[0].nickname = QStringLiteral("Wang");
    record.user_list[0].on_stage_times = 2;
    record.user_list[1].nickname = QStringLiteral("Alexandra Konstantinopoulou-Whitfield");
    record.user_list[1].on_stage_times = 12;
    record.user_list[1].is_marked = true;
    record.user_list[2].is_greyed = true;
    record.user_list[3].is_greyed = true;
    record.user_list[3].is_on_stage = true;
    list.setUserList(record);
    const QList<LianmaiViewItem *> r = rows();

    EXPECT_EQ(r[0]->nameText(), QStringLiteral("Wang(2)"));
    // Cut at the nickname's end, so that the whole "(12)" stays and the text fits the label.
    const QString cut = r[1]->nameText();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("(12)"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QChar(0x2026))) << cut.toStdString();
    const QLabel *name = r[1]->findChild<QLabel *>(QStringLiteral("nameLabel"));
    EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(cut), name->width());

    EXPECT_EQ(r[0]->findChild<QWidget *>(QStringLiteral("rowBackground"))->styleSheet(),
              QStringLiteral("background-color:#FFFFFF;"));
    EXPECT_EQ(r[1]->findChild<QWidget *>(QStringLiteral("rowBackground"))->styleSheet(),
              QStringLiteral("background-color:#EEEFF3;"));
    EXPECT_EQ(r[0]->nameColor(), QColor(QStringLiteral("#818890")));
    EXPECT_EQ(r[2]->nameColor(), QColor(QStringLiteral("#D2D4D7")));

    // The one on stage offers "end"; the others "onStage".
    EXPECT_FALSE(stageButton(r[2])->getSelect());
    EXPECT_TRUE(stageButton(r[3])->getSelect());

    // The owner passes "not opened": the student whose window opened shows "end".
    list.setUserSelected(false, QStringLiteral("3001"));
    EXPECT_TRUE(stageButton(r[0])->getSelect());
    list.setUserSelected(true, QStringLiteral("3001"));
    EXPECT_FALSE(stageButton(r[0])->getSelect());
    // A student off the visible page changes nothing, not even the hidden row that still has the id.
    list.setUserList(page(1, 3, 4));
    list.setUserSelected(false, QStringLiteral("3004"));
    list.setUserSelected(false, QStringLiteral("3099"));
    for (LianmaiViewItem *row : rows()) {
        if (!row->isHidden())
            EXPECT_FALSE(stageButton(row)->getSelect()) << row->userId().toStdString();
    }
    EXPECT_TRUE(stageButton(r[3])->getSelect()) << "hidden, as it was";
}

TEST_F(HandsUpList, StageUpClicksLockedTwoSecondsStageDownNever)
{
    PublicClassQueryHandsUpUserList record = page(1, 3, 3);
    record.user_list[2].is_on_stage = true;
    list.setUserList(record);
    const QList<LianmaiViewItem *> r = rows();
    QSignalSpy requests(&list, &LianmaiViewList::toStageReq);
    QSignalSpy stopped(&list, &LianmaiViewList::stopLianmaiTask);

    // Earlier tests of the process clicked no stage-up; the first click goes out.
    widgetprobe::click(stageButton(r[0]), QPoint(40, 17));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<HandsUpUserInfo>().user_id, QStringLiteral("3001"));
    EXPECT_TRUE(requests.at(0).at(1).toBool());

    // Right after: refused with a tip by the row's right end, in the main window's coordinates.
    widgetprobe::click(stageButton(r[1]), QPoint(40, 17));
    EXPECT_EQ(requests.size(), 1);
    auto tips = [&] { return window.findChildren<ClickableLabel *>(QStringLiteral("stageUpTip")); };
    ASSERT_EQ(tips().size(), 1);
    ClickableLabel *tip = tips().first();
    EXPECT_TRUE(tip->isVisible());
    const QPoint expected = window.mapFromGlobal(r[1]->mapToGlobal(QPoint(r[1]->width() - 20, -5)));
    EXPECT_EQ(tip->pos(), expected);
    EXPECT_EQ(tip->size(), QSize(90, 40));

    // Clicking on keeps the lock and replaces the tip: one at a time.
    widgetprobe::click(stageButton(r[0]), QPoint(40, 17));
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return tips().size() == 1 && tips().first() != tip; }, 5000));

    // Taking the student on stage down is never locked.
    widgetprobe::click(stageButton(r[2]), QPoint(40, 17));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(1).at(0).value<HandsUpUserInfo>().user_id, QStringLiteral("3003"));
    EXPECT_FALSE(requests.at(1).at(1).toBool());

    EXPECT_TRUE(testsupport::waitUntil([&] { return !tips().first()->isVisible(); }, 5000)) << "the tip goes";

    widgetprobe::click(button("stopLianmaiButton"), QPoint(100, 17));
    EXPECT_EQ(stopped.size(), 1);
}

TEST_F(HandsUpList, AvatarsByUserId)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.start());
    LocalHttpServer::Reply red;
    red.body = pngOf(Qt::red);
    red.contentType = "image/png";
    server.route(QStringLiteral("/a/3001.png"), red);
    LocalHttpServer::Reply slow = red;
    slow.delayMs = 300;
    server.route(QStringLiteral("/a/3002.png"), slow);

    LianmaiViewItem *row = rows().first();
    const QImage defaultAvatar = row->avatar().toImage();
    auto centre = [&] { return row->avatar().toImage().pixelColor(13, 13); };

    PublicClassQueryHandsUpUserList record = page(1, 1, 1);
    record.user_list[0].avatar_url = server.url(QStringLiteral("/a/3001.png"));
    list.setUserList(record);
    EXPECT_TRUE(testsupport::waitUntil([&] { return widgetprobe::near(centre(), Qt::red, 30); }, 10000));
    EXPECT_EQ(row->avatar().size(), QSize(26, 26));
    EXPECT_EQ(row->avatar().toImage().pixelColor(0, 0).alpha(), 0) << "cut round";
    // An answer for another student is dropped.
    row->onTopThreeAvatarDownload(QStringLiteral("3999"), pngOf(Qt::blue));
    EXPECT_TRUE(widgetprobe::near(centre(), Qt::red, 30));

    // No address, "blank" or one that is no web address: the default avatar, nothing fetched.
    for (const char *address : {"", "blank", "file:///etc/hostname"}) {
        const int before = server.requests().size();
        record.user_list[0].avatar_url = QString::fromLatin1(address);
        list.setUserList(record);
        EXPECT_EQ(row->avatar().toImage(), defaultAvatar) << address;
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests().size(), before) << address;
    }

    // The row is refilled while its download runs: the late picture is not the new student's.
    QSignalSpy answers(row->findChild<FileDownloaderCtrl *>(), &FileDownloaderCtrl::downloadedFinished);
    record.user_list[0].user_id = QStringLiteral("3002");
    record.user_list[0].avatar_url = server.url(QStringLiteral("/a/3002.png"));
    list.setUserList(record);
    record.user_list[0].user_id = QStringLiteral("3003");
    record.user_list[0].avatar_url = QStringLiteral("blank");
    list.setUserList(record);
    ASSERT_TRUE(answers.wait(10000));
    EXPECT_EQ(answers.at(0).at(0).toString(), QStringLiteral("3002"));
    EXPECT_FALSE(answers.at(0).at(1).toByteArray().isEmpty());
    EXPECT_EQ(row->avatar().toImage(), defaultAvatar);
}
