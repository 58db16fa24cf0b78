// The rank lists over the program's main window: the copy's dense ranks and the own rank, the
// podium by entry count with its medals, places and shared first place, the score badges, the
// table's rows, icons and avatars downloaded from the service, answers by tag in any order, the
// six-seat form by role with its medals and its "send rank", and the own row.
#include "rewardformsupport.h"

#include "personalinfo.h"
#include "rankovnform.h"
#include "rankovsixform.h"
#include "rewardrules.h"

#include <reward/roundpixmap.h>

#include <common/filedownloaderctrl.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <mirrow/mirrow.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QSet>
#include <QTableWidget>
#include <QTimer>

#include <memory>

using rewardtest::ClassroomWindowTest;
using rewardtest::imageOf;
using rewardtest::rankList;

namespace {

// The tests expect this picture wherever an entry has no address, its download failed, or no
// answer has come yet.
const QString kDefaultAvatar = QStringLiteral(":/res/default_avatar.png");

// Builds the picture a table row should show, with the same rounding function, so a row's icon can
// be compared with it pixel by pixel.
QImage roundImage(int radius, const QPixmap &picture)
{
    // The pixmap comes back as an owning pointer; the unique_ptr frees it after the image has been
    // taken from it.
    const std::unique_ptr<QPixmap> round(getRoundPixmap(radius, picture));
    return imageOf(*round);
}

// Reads the avatar from the name cell in column 1. A missing cell gives a null image, so a
// comparison with a real picture fails instead of crashing.
QImage rowIcon(QTableWidget *table, int row)
{
    QTableWidgetItem *name = table->item(row, 1);
    return name ? imageOf(name->icon().pixmap(QSize(32, 32))) : QImage();
}

// Waits for the form's downloads: `count` answers of its downloader.
bool waitForDownloads(QSignalSpy &answers, int count)
{
    // The spy counts only signals sent after it was made, so it must exist before the event loop
    // first runs. More answers than asked for also end the wait; after 15 seconds it gives false.
    return testsupport::waitUntil([&] { return answers.size() >= count; }, 15000);
}

// Replaces the own avatar address in the shared join info for one scope and restores it in the
// destructor, so later tests find the old value even when an ASSERT leaves the test early. It has
// to be declared before the form under test. An empty address leaves the form without a download
// of its own avatar.
class OwnAvatarAddress
{
public:
    // The old address is saved in the initializer list, which runs before the body overwrites it.
    explicit OwnAvatarAddress(const QString &url) : m_saved(Mirrow::getInstance()->m_pJoinRoomInfo->avatar_url)
    {
        Mirrow::getInstance()->m_pJoinRoomInfo->avatar_url = url;
    }
    ~OwnAvatarAddress() { Mirrow::getInstance()->m_pJoinRoomInfo->avatar_url = m_saved; }

private:
    QString m_saved;
};

} // namespace

// The fixture adds nothing of its own; it gives these tests their suite name, and the main window,
// the mask and the role come from the base class.
class RankList : public ClassroomWindowTest
{
};

// The ranks are dense ranks of the list's order, computed anew over the server's rank 0.
TEST_F(RankList, TheCopyCarriesDenseRanksInTheListsOrder)
{
    // A rank goes up by one only where the count differs from the entry before. For 9, 9, 7, 5, 5,
    // 3 that gives 1, 1, 2, 3, 3, 4: the entry after a tie gets 2, not 3.
    const struct
    {
        QVector<int> counts;
        QVector<int> ranks;
    } rows[] = {
        {{}, {}},
        {{5}, {1}},
        {{9, 7, 5, 3}, {1, 2, 3, 4}},
        {{9, 9, 7, 5, 5, 3}, {1, 1, 2, 3, 3, 4}},
        {{4, 4, 4}, {1, 1, 1}},
        {{0, 0, 2}, {1, 1, 2}}, // not sorted again: an unordered list keeps its order
        {{3, 5, 5, 3}, {1, 2, 2, 3}},
    };
    for (const auto &row : rows) {
        reward_query_res list;
        for (int i = 0; i < row.counts.size(); ++i)
            list.user_list.append(rewardtest::rankedUser(QString::number(3000 + i), QStringLiteral("P%1").arg(i),
                                                         row.counts.at(i)));
        // The counts are turned into a std::vector for the failure message, which GoogleTest can
        // print element by element.
        SCOPED_TRACE(testing::Message() << "counts " << ::testing::PrintToString(row.counts.toStdVector()));
        RankOVSixForm form(&list, QString(), maskWidget(), false, false);
        QVector<int> ranks;
        QStringList rankTexts;
        // The ranks are read twice, from the form's record and from column 0 of its table, so a
        // right rank that is shown wrongly also fails.
        for (int i = 0; i < form.record().user_list.size(); ++i) {
            ranks << form.record().user_list.at(i).rank;
            rankTexts << form.table()->item(i, 0)->text();
        }
        EXPECT_EQ(ranks, row.ranks);
        QStringList expected;
        for (int rank : row.ranks)
            expected << QString::number(rank);
        EXPECT_EQ(rankTexts, expected);
        // The form gets a pointer to this list, so ranks written through it would show up here.
        // The empty list is handled apart because first() needs an entry.
        EXPECT_EQ(list.user_list.isEmpty() ? 0 : list.user_list.first().rank, 0) << "the server's record is not changed";
    }
}

// The own rank is the computed one when the own id is further down; at the head, or absent, the
// server's stays; the no-rank value shows "-" in the own row.
TEST_F(RankList, TheOwnRankIsFoundFurtherDownNotAtTheHead)
{
    // The own id is 2001. The two numbers after each list are the server's own rank and own count.
    // In the first row the counts 9, 9, 7, 5 rank as 1, 1, 2, 3, so 2001 in third position gets 2
    // in place of the server's 9.
    const struct
    {
        const char *name;
        reward_query_res list;
        int ownRank;
        QString shown;
    } rows[] = {
        {"further down, after a tie", rankList({{"2002", 9}, {"2003", 9}, {"2001", 7}, {"2004", 5}}, 9, 7), 2,
         QStringLiteral("2")},
        {"last", rankList({{"2002", 9}, {"2003", 8}, {"2004", 5}, {"2001", 5}}, 6, 5), 3, QStringLiteral("3")},
        {"at the head keeps the server's", rankList({{"2001", 9}, {"2002", 7}}, 7, 9), 7, QStringLiteral("7")},
        {"absent keeps the server's", rankList({{"2002", 9}, {"2003", 7}}, 12, 1), 12, QStringLiteral("12")},
        {"no rank", rankList({{"2002", 9}}, rewardrules::NoRank, 0), rewardrules::NoRank, QStringLiteral("-")},
    };
    OwnAvatarAddress noOwnDownload{QString()};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The last argument asks for the student's form, the one with the own row; without it
        // personalInfo() is null.
        RankOVNForm form(&row.list, QString(), maskWidget(), false, false, true);
        EXPECT_EQ(form.record().user_rank, row.ownRank);
        ASSERT_NE(form.personalInfo(), nullptr);
        EXPECT_EQ(form.personalInfo()->rank(), row.ownRank);
        EXPECT_EQ(rewardrules::rankText(form.personalInfo()->rank()), row.shown);
        // The score comes from the server's own count, not from the list: in the "absent" row it
        // is 1 although 2001 has no entry.
        EXPECT_EQ(form.personalInfo()->score(), row.list.user_count);
        EXPECT_EQ(form.personalInfo()->nickname(), Mirrow::getInstance()->m_pJoinRoomInfo->nickname);
    }
}

class Podium : public ClassroomWindowTest
{
};

// For each entry count and form kind: which slots hold an entry, their pictures and places, the
// medal by rank with shared first places, the names, and one score badge under each filled slot.
TEST_F(Podium, SlotsByEntryCountWithMedalsPlacesAndSharedFirstPlace)
{
    // Medals follow the rank, not the slot. With counts 9, 9, 7 the ranks are 1, 1, 2, so the
    // third slot shows the second medal and the third medal does not appear.
    const struct
    {
        const char *name;
        reward_query_res list;
        QVector<QString> medals;  // by slot: the picture shown (the empty place for an empty slot)
        QVector<bool> sharesFirst; // by filled slot
    } rows[] = {
        {"no entry", rankList({}), {rewardrules::emptySlotPicture(), rewardrules::emptySlotPicture(), rewardrules::emptySlotPicture()}, {}},
        {"one", rankList({{"2002", 4}}), {":res/rank/rank_first.png", rewardrules::emptySlotPicture(), rewardrules::emptySlotPicture()}, {true}},
        {"two", rankList({{"2002", 4}, {"2003", 2}}), {":res/rank/rank_first.png", ":res/rank/rank_second.png", rewardrules::emptySlotPicture()}, {true, false}},
        {"three", rankList({{"2002", 4}, {"2003", 3}, {"2004", 2}}), {":res/rank/rank_first.png", ":res/rank/rank_second.png", ":res/rank/rank_third.png"}, {true, false, false}},
        {"five", rankList({{"2002", 8}, {"2003", 6}, {"2004", 5}, {"1002", 3}, {"2001", 1}}), {":res/rank/rank_first.png", ":res/rank/rank_second.png", ":res/rank/rank_third.png"}, {true, false, false}},
        {"two share first", rankList({{"2002", 9}, {"2003", 9}, {"2004", 7}}), {":res/rank/rank_first.png", ":res/rank/rank_first.png", ":res/rank/rank_second.png"}, {true, true, false}},
        {"three share first", rankList({{"2002", 9}, {"2003", 9}, {"2004", 9}}), {":res/rank/rank_first.png", ":res/rank/rank_first.png", ":res/rank/rank_first.png"}, {true, true, true}},
        {"second and third tie", rankList({{"2002", 9}, {"2003", 5}, {"2004", 5}}), {":res/rank/rank_first.png", ":res/rank/rank_second.png", ":res/rank/rank_second.png"}, {true, false, false}},
    };
    OwnAvatarAddress noOwnDownload{QString()};
    // Each list is laid out twice, as the teacher's form has no own row and its podium stands 30
    // pixels lower.
    for (bool student : {true, false}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << (student ? ", student" : ", teacher"));
            // The table of cases is const and is used again for the other form kind, so the
            // addresses are cleared in a copy.
            reward_query_res list = row.list;
            for (auto &user : list.user_list)
                user.avatar_url.clear(); // the default avatars stay
            RankOVNForm form(&list, QString(), maskWidget(), false, false, student);
            EXPECT_EQ(form.size(), QSize(450, 650));
            EXPECT_EQ(form.personalInfo() != nullptr, student);
            // The podium holds three at most: the "five" list fills three slots and its last two
            // entries appear only in the table.
            const int filled = qMin(3, list.user_list.size());
            int badges = 0;
            for (int slot = 0; slot < 3; ++slot) {
                SCOPED_TRACE(testing::Message() << "slot " << slot);
                const bool empty = slot >= filled;
                // An empty slot has no entry to read, so rank 0 stands in; at(slot) would run past
                // the end of the list.
                const int rank = empty ? 0 : form.record().user_list.at(slot).rank;
                const rewardrules::SlotLayout layout = rewardrules::rankSlot(slot, empty, rank, student);
                // The label is looked up by place and size because slotLabel() gives null for an
                // empty slot, although a picture is shown there as well.
                ClickableLabel *label = rewardtest::labelAt(&form, layout.slotPos, QSize(85, 200));
                ASSERT_NE(label, nullptr) << "a picture at " << layout.slotPos.x() << "," << layout.slotPos.y();
                // This checks the layout rule itself; the picture checks below then show that the
                // form really drew that medal.
                EXPECT_EQ(layout.medal, row.medals.at(slot));
                const QImage picture = rewardtest::slotImage(label);
                if (empty) {
                    EXPECT_EQ(form.slotLabel(slot), nullptr);
                    EXPECT_TRUE(rewardtest::showsPicture(picture, rewardrules::emptySlotPicture(), 80)) << "the empty place";
                    // An empty slot has no avatar, name or badge, so the remaining checks do not
                    // apply to it.
                    continue;
                }
                EXPECT_EQ(form.slotLabel(slot), label);
                EXPECT_EQ(form.sharesFirst(slot), row.sharesFirst.at(slot));
                EXPECT_TRUE(rewardtest::showsPicture(picture, row.medals.at(slot), 20)) << "the medal's crown";
                EXPECT_TRUE(rewardtest::showsAvatar(picture, slot, row.sharesFirst.at(slot), QPixmap(kDefaultAvatar)));
                // A shared first place stands as high as slot 0. For a student with counts 9, 9, 7
                // the slots 0 and 1 are at y 150 and slot 2 at 160; with 9, 5, 5 both side slots
                // are at 160.
                const bool high = slot == 0 || row.sharesFirst.at(slot);
                EXPECT_EQ(layout.slotPos.y(), (student ? 150 : 180) + (high ? 0 : 10));
                // Written out as numbers so that a change in the layout rule is noticed. The
                // second slot is left of the first, the third right of it.
                EXPECT_EQ(layout.slotPos.x(), slot == 0 ? 162 : slot == 1 ? 62 : 266);
                // The white name under the avatar, in the lower box of a first place.
                const QRect nameBox(0, high ? 85 : 75, 85, 40);
                // Counting nearly white pixels shows that a name was drawn without depending on
                // the font's exact shapes.
                EXPECT_GT(widgetprobe::countNear(picture, nameBox, Qt::white, 40), 15) << "the name";
                // The badge with the stars under the slot.
                ClickableLabel *badge = rewardtest::labelAt(&form, QPoint(layout.slotPos.x() + 14, (student ? 150 : 180) + 128), QSize(60, 20));
                // The badge's height is reckoned from the podium's base, 150 or 180, not from its
                // slot. The three badges therefore stand on one line even when the side slots are
                // 10 pixels lower.
                ASSERT_NE(badge, nullptr) << "the score badge";
                auto *badgeIcon = dynamic_cast<ButtonIcon *>(badge->getIcon(ClickableLabel::NormalIcon));
                ASSERT_NE(badgeIcon, nullptr);
                EXPECT_EQ(badgeIcon->getText(), QString::number(list.user_list.at(slot).count));
                ++badges;
            }
            // Counts the direct children of badge size over the whole form, so a badge placed
            // under an empty slot is found too.
            int allBadges = 0;
            for (auto *label : form.findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly))
                allBadges += label->size() == QSize(60, 20);
            EXPECT_EQ(allBadges, badges) << "one badge a filled slot";
        }
    }
}

class RankTable : public ClassroomWindowTest
{
};

// One row an entry: the rank centred, the default avatar and the name, the star and the count, in
// the lists' brown on white; then every row's avatar from the service (a missing one keeps the
// default), the podium's and the own one.
TEST_F(RankTable, RowsIconsAndTheAvatarsFromTheService)
{
    reward_query_res list = rankList({{"2002", 9}, {"2003", 9}, {"1002", 7}, {"2001", 5}, {"2004", 3}}, 4, 5);
    // The last row gets an address with no picture behind it, to show that a failed download
    // leaves that row alone.
    list.user_list[4].avatar_url = rewardtest::missingAvatarUrl();
    auto form = std::make_unique<RankOVNForm>(&list, QStringLiteral("Rank"), maskWidget(), true, false, true);
    // The spy is attached right after the form is made, before the event loop has run, so no
    // answer can be missed.
    QSignalSpy answers(form->findChild<FileDownloaderCtrl *>(), &FileDownloaderCtrl::downloadedFinished);
    QTableWidget *table = form->table();
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->geometry(), QRect(20, 400, 370, 240));
    EXPECT_EQ(table->iconSize(), QSize(32, 32));
    // Radius 16 gives a round picture of 32 pixels, the table's icon size.
    const QImage defaultIcon = roundImage(16, QPixmap(kDefaultAvatar));
    const QImage star = imageOf(QPixmap(QStringLiteral(":res/usericon/haixing.png")));
    ASSERT_FALSE(star.isNull());
    // These checks run before any turn of the event loop, so even the rows with a good address
    // must still show the default avatar.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const query_user_info &user = list.user_list.at(row);
        QTableWidgetItem *rank = table->item(row, 0), *name = table->item(row, 1), *count = table->item(row, 2);
        ASSERT_TRUE(rank && name && count);
        EXPECT_EQ(rank->text(), QString::number(form->record().user_list.at(row).rank));
        EXPECT_EQ(rank->textAlignment(), int(Qt::AlignCenter));
        EXPECT_EQ(name->text(), user.nickname);
        EXPECT_EQ(name->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        EXPECT_EQ(rowIcon(table, row), defaultIcon) << "the default avatar until the download";
        EXPECT_EQ(count->text(), QString::number(user.count));
        // The icon is asked for at the star's own size, so no scaling can change the pixels being
        // compared.
        EXPECT_EQ(imageOf(count->icon().pixmap(star.size())), star);
        for (QTableWidgetItem *cell : {rank, name, count}) {
            EXPECT_EQ(cell->foreground().color(), QColor(156, 79, 18));
            EXPECT_EQ(cell->background().color(), QColor(Qt::white));
        }
    }

    // Five rows and the own avatar.
    ASSERT_TRUE(waitForDownloads(answers, 6)) << answers.size();
    // The missing picture is among the six answers waited for, since failures are reported as
    // well. Rows 0 to 3 have real pictures; row 4 is checked apart.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const QPixmap picture = rewardtest::fetchPicture(list.user_list.at(row).avatar_url);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(rowIcon(table, row), roundImage(16, picture));
        // One answer serves two places for the first three entries: the table row and the podium
        // slot.
        if (row < 3) {
            EXPECT_TRUE(rewardtest::showsAvatar(rewardtest::slotImage(form->slotLabel(row)), row, form->sharesFirst(row), picture));
        }
    }
    EXPECT_EQ(rowIcon(table, 4), defaultIcon) << "a missing picture keeps the default";
    const QPixmap own = rewardtest::fetchPicture(rewardtest::avatarUrl(QStringLiteral("2001")));
    // The own avatar is compared as downloaded, without the rounding the table's icons get.
    EXPECT_EQ(imageOf(form->personalInfo()->avatar()), imageOf(own));
    EXPECT_TRUE(form->sharesFirst(1)) << "2003 shares the first place";
}

// Answers handed over by tag in any order: rows (the first three also the podium's slots), the
// own avatar's tag, tags out of range, not numbers, empty data and bytes that are no picture.
TEST_F(RankTable, AnswersByTagInAnyOrder)
{
    // The counts all differ, so only slot 0 is a first place and the avatar checks below pass true
    // for that slot alone.
    reward_query_res list = rankList({{"2002", 9}, {"2003", 7}, {"2004", 5}, {"1002", 3}, {"2001", 2}});
    // With no addresses the form starts no downloads, and the only answers are those handed over
    // by hand.
    for (auto &user : list.user_list)
        user.avatar_url.clear();
    OwnAvatarAddress noOwnDownload{QString()};
    RankOVNForm form(&list, QString(), maskWidget(), false, false, true);
    QTableWidget *table = form.table();
    const QImage defaultIcon = roundImage(16, QPixmap(kDefaultAvatar));
    // One plain colour for each entry, so a picture that lands in the wrong row or slot is told
    // apart at once.
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220), QColor(230, 180, 20),
                              QColor(140, 40, 180)};
    auto picture = [&](int i) {
        QPixmap p;
        p.loadFromData(rewardtest::pngOf(colours[i]));
        return p;
    };
    // Collects everything an answer could change: five row icons, three podium slots and the own
    // avatar, nine images in all.
    auto snapshot = [&] {
        QList<QImage> images;
        for (int row = 0; row < table->rowCount(); ++row)
            images << rowIcon(table, row);
        for (int slot = 0; slot < 3; ++slot)
            images << rewardtest::slotImage(form.slotLabel(slot));
        images << imageOf(form.personalInfo()->avatar());
        return images;
    };

    // The tag is the row's index. Row 4 is outside the podium, so only its icon changes.
    form.onAvatarDownload(4, rewardtest::pngOf(colours[4]));
    EXPECT_EQ(rowIcon(table, 4), roundImage(16, picture(4)));
    form.onAvatarDownload(RankOVNForm::OwnAvatarTag, rewardtest::pngOf(colours[3]));
    EXPECT_EQ(imageOf(form.personalInfo()->avatar()), imageOf(picture(3))) << "the own avatar";
    EXPECT_EQ(rowIcon(table, 3), defaultIcon) << "the own tag is no row";
    form.onAvatarDownload(2, rewardtest::pngOf(colours[2]));
    EXPECT_EQ(rowIcon(table, 2), roundImage(16, picture(2)));
    EXPECT_TRUE(rewardtest::showsAvatar(rewardtest::slotImage(form.slotLabel(2)), 2, false, picture(2))) << "and the third place";
    form.onAvatarDownload(0, rewardtest::pngOf(colours[0]));
    EXPECT_TRUE(rewardtest::showsAvatar(rewardtest::slotImage(form.slotLabel(0)), 0, true, picture(0)));
    EXPECT_EQ(rowIcon(table, 0), roundImage(16, picture(0)));

    // Nothing changes for these.
    const QList<QImage> before = snapshot();
    // Five rows make 5 the first tag past the end. Colour 1 has not been used so far, so it would
    // stand out wherever a stray answer put it.
    form.onAvatarDownload(5, rewardtest::pngOf(colours[1]));
    form.onAvatarDownload(99, rewardtest::pngOf(colours[1]));
    form.onAvatarDownload(-1, rewardtest::pngOf(colours[1]));
    // Text that is no number converts to 0, as does the invalid QVariant below. Without a check of
    // the conversion both would repaint row 0.
    form.onAvatarDownload(QStringLiteral("row"), rewardtest::pngOf(colours[1]));
    form.onAvatarDownload(QVariant(), rewardtest::pngOf(colours[1]));
    form.onAvatarDownload(1, QByteArray());             // a failed download
    form.onAvatarDownload(1, QByteArray("not a png")); // bytes that are no picture
    form.onAvatarDownload(RankOVNForm::OwnAvatarTag, QByteArray());
    EXPECT_EQ(snapshot(), before);

    // The rejected answers for tag 1 do not block it; a good one that comes later is still taken.
    form.onAvatarDownload(1, rewardtest::pngOf(colours[1]));
    EXPECT_TRUE(rewardtest::showsAvatar(rewardtest::slotImage(form.slotLabel(1)), 1, false, picture(1)));
    EXPECT_EQ(rowIcon(table, 1), roundImage(16, picture(1)));
    // A later answer for the same tag wins.
    form.onAvatarDownload(4, rewardtest::pngOf(colours[0]));
    EXPECT_EQ(rowIcon(table, 4), roundImage(16, picture(0)));

    // Without the own row (a teacher's form) the own tag changes nothing either.
    RankOVNForm teachers(&list, QString(), maskWidget(), false, false, false);
    EXPECT_EQ(teachers.personalInfo(), nullptr);
    // There is no own row to look at here, so the test is that the call returns without touching
    // the null personalInfo().
    teachers.onAvatarDownload(RankOVNForm::OwnAvatarTag, rewardtest::pngOf(colours[3]));
    SUCCEED();
}

// The rows' requests go out from the event loop once the form is made, in batches, all of them in
// the end; a form deleted at once asks for none.
TEST_F(RankTable, TheRowsAvatarsAreAskedForFromTheEventLoop)
{
    // A server of the test's own lets the requests be counted. It is declared before the forms and
    // so outlives them.
    LocalHttpServer pictures;
    ASSERT_TRUE(pictures.start());
    LocalHttpServer::Reply missing;
    missing.status = 404; // answered at once: the six connections of a host go on to the next
    pictures.setDefaultReply(missing);
    // Every entry has its own path, /avatar/0.png to /avatar/59.png, so a row asked for twice can
    // be told from one left out.
    reward_query_res list;
    for (int i = 0; i < 60; ++i)
        list.user_list.append(rewardtest::rankedUser(QString::number(3000 + i), QStringLiteral("P%1").arg(i), 60 - i,
                                                     pictures.url(QStringLiteral("/avatar/%1.png").arg(i))));
    OwnAvatarAddress noOwnDownload{QString()};

    auto dropped = std::make_unique<RankOVNForm>(&list, QString(), maskWidget(), false, false, true);
    EXPECT_EQ(dropped->avatarsRequested(), 0) << "none while the form is made";
    // The form is deleted before the event loop gets a turn, while its requests are still to be
    // made.
    dropped.reset();
    // The condition is never true, so this simply runs the event loop for 300 ms, time enough for
    // a leftover request to reach the server.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(pictures.requests().size(), 0) << "a form deleted at once asks for none";

    RankOVNForm form(&list, QString(), maskWidget(), false, false, true);
    EXPECT_EQ(form.avatarsRequested(), 0);
    QList<int> seen;
    QTimer watch;
    // A timer of 0 ms fires on each pass of the event loop, and the counter is noted whenever it
    // has changed. The lambda holds references to the list and the form, both declared before the
    // timer and destroyed after it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.last() != form.avatarsRequested())
            seen << form.avatarsRequested();
    });
    watch.start(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return form.avatarsRequested() == 60; }, 5000));
    // Two different values prove that the requests were spread over turns; a single burst would be
    // noted once, as 60.
    EXPECT_GE(seen.size(), 2) << "more than one turn";
    // Each value noted must be a whole number of batches, 0 included, or the full 60, where the
    // last batch may be smaller.
    for (int n : seen)
        EXPECT_TRUE(n % RankBaseForm::AvatarBatch == 0 || n == 60) << n;
    // The form's counter only says that the requests were handed out; their arrival at the server
    // takes longer and is waited for separately.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pictures.requests().size() == 60; }, 10000))
        << pictures.requests().size();
    // Sixty requests with sixty different targets leave no room for a repeated or a forgotten row.
    QSet<QByteArray> targets;
    for (const LocalHttpServer::Request &request : pictures.requests())
        targets << request.target;
    EXPECT_EQ(targets.size(), 60) << "every row once";
}

class SixSeatRank : public ClassroomWindowTest
{
};

TEST_F(SixSeatRank, SizeAndButtonByRole)
{
    const reward_query_res list = rankList({{"2002", 4}, {"2001", 2}});
    // The forms with the button are 60 pixels taller. The table ends at y 500 in each of them, and
    // the button takes 515 to 560 below it.
    const struct
    {
        Mirrow::ClientType role;
        QSize size;
        bool button;
    } rows[] = {{Mirrow::ClientStudent, {429, 542}, false},
                {Mirrow::ClientTeacher, {429, 602}, true},
                {Mirrow::ClientAssistant, {429, 602}, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "role " << row.role);
        // This form has no student argument, unlike RankOVNForm; it goes by the current role,
        // which must be set before the form is made.
        setRole(row.role);
        RankOVSixForm form(&list, QString(), maskWidget(), true, false);
        EXPECT_EQ(form.size(), row.size);
        EXPECT_EQ(form.isStudent(), !row.button);
        EXPECT_EQ(form.sendRankButton() != nullptr, row.button);
        EXPECT_EQ(form.table()->geometry(), QRect(30, 190, 370, 310));
        if (row.button) {
            EXPECT_EQ(form.sendRankButton()->geometry(), QRect(145, 515, 144, 45));
            EXPECT_EQ(form.sendRankButton()->getNormalText(), QStringLiteral("send rank"));
        }
    }
}

// Medals on the rank cell of the ranks 1 to 3, ties included; none further down.
TEST_F(SixSeatRank, MedalsForTheFirstRanksWithTies)
{
    // The counts rank as 1, 1, 2, 3, 3, 4, so five rows carry a medal and only the sixth shows its
    // number alone.
    const reward_query_res list =
        rankList({{"2002", 9}, {"2003", 9}, {"2004", 7}, {"1002", 5}, {"2001", 5}, {"1001", 3}});
    RankOVSixForm form(&list, QString(), maskWidget(), false, false);
    const QString expected[] = {":/res/rank/rank1.png", ":/res/rank/rank1.png", ":/res/rank/rank2.png",
                                ":/res/rank/rank3.png", ":/res/rank/rank3.png", QString()};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        // The medal is a widget laid over the rank cell; the cell's own text stays in the item
        // below it. A row without a medal has no cell widget.
        QWidget *cell = form.table()->cellWidget(row, 0);
        if (expected[row].isEmpty()) {
            EXPECT_EQ(cell, nullptr);
            EXPECT_EQ(form.table()->item(row, 0)->text(), QStringLiteral("4"));
            continue;
        }
        ASSERT_NE(cell, nullptr);
        auto *medal = cell->findChild<QLabel *>();
        ASSERT_NE(medal, nullptr);
        EXPECT_EQ(medal->pos(), QPoint(30, 15));
        EXPECT_EQ(imageOf(*medal->pixmap()), imageOf(QPixmap(expected[row])));
    }
}

// The button closes the form first, then emits, and is reported.
TEST_F(SixSeatRank, SendRankClosesThenEmits)
{
    // Only a teacher or an assistant gets the button, so without this role the click below would
    // go through a null pointer.
    setRole(Mirrow::ClientTeacher);
    const reward_query_res list = rankList({{"2002", 4}, {"2001", 2}});
    RankOVSixForm form(&list, QString(), maskWidget(), true, false);
    form.show(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return form.isVisible(); }, 3000));
    EXPECT_TRUE(maskShown());
    int emitted = 0;
    // Starts as true so that the check can pass only if the signal arrived and found the form
    // already hidden.
    bool visibleWhenEmitted = true;
    // Visibility has to be read inside the handler: after the click the form is hidden whichever
    // came first, closing or emitting.
    QObject::connect(&form, &RankOVSixForm::sendRank, [&] {
        ++emitted;
        visibleWhenEmitted = form.isVisible();
    });
    // The mark is taken just before the click, so only actions reported from here on are compared.
    // The list must match exactly, down to the trailing space in the name.
    const qint64 mark = reportlog::mark();
    widgetprobe::click(form.sendRankButton(), form.sendRankButton()->rect().center());
    EXPECT_EQ(emitted, 1);
    EXPECT_FALSE(visibleWhenEmitted) << "closed before the signal";
    EXPECT_FALSE(maskShown());
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("RankOVSixForm::onSendRankClicked")),
              QList<QString>{QStringLiteral("RankOVSixForm::pSendRankBtn BtnClicked ")});
}

class OwnRow : public ClassroomWindowTest
{
};

// The own row paints the rank, or "-" (a short thin white stroke) for no rank.
TEST_F(OwnRow, NoRankShowsADash)
{
    // Measures the white strokes in the rank's part of the row, x 8 to 45 and y 5 to 54: how many
    // pixel rows and columns hold white, and how many white pixels there are. A dash covers
    // several columns but few rows, a digit many rows, so the two are told apart without comparing
    // glyphs.
    auto whiteRows = [](PersonalInfo &info) {
        const QImage picture = info.grab().toImage();
        QSet<int> rows;
        int columns = 0, pixels = 0;
        for (int x = 8; x < 46; ++x) {
            // Each column counts once, however many white pixels it holds.
            bool inColumn = false;
            for (int y = 5; y < 55; ++y) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 235 && c.green() > 235 && c.blue() > 235) {
                    rows.insert(y);
                    inColumn = true;
                    ++pixels;
                }
            }
            columns += inColumn;
        }
        return std::make_tuple(rows.size(), columns, pixels);
    };
    PersonalInfo dash(rewardrules::NoRank, QPixmap(kDefaultAvatar), QStringLiteral("Chen Yu"), 0, nullptr);
    const auto [dashRows, dashColumns, dashPixels] = whiteRows(dash);
    EXPECT_GT(dashColumns, 3) << "a stroke across";
    EXPECT_LE(dashRows, 3) << "and thin";
    EXPECT_GT(dashPixels, 3);

    PersonalInfo seven(7, QPixmap(kDefaultAvatar), QStringLiteral("Chen Yu"), 3, nullptr);
    // Only the height matters for the digit. A structured binding must name all three values, so
    // the unused two are cast to void below.
    const auto [sevenRows, sevenColumns, sevenPixels] = whiteRows(seven);
    EXPECT_GT(sevenRows, 8) << "a digit stands up";
    (void)sevenColumns;
    (void)sevenPixels;
    EXPECT_EQ(seven.size(), QSize(400, 60));

    // The avatar is replaced and shown at once.
    seven.setAvatar(QPixmap::fromImage(QImage(20, 20, QImage::Format_ARGB32)));
    // The avatar is handed back at its own size, not scaled to fit the row.
    EXPECT_EQ(seven.avatar().size(), QSize(20, 20));
}

// The forms' paths written without the slash after the colon load as written, the same pictures.
TEST(RewardPicturePaths, PathsWithoutTheSlashLoadAsWritten)
{
    for (const char *path :
         {"res/rank/rank_first.png", "res/rank/rank_second.png", "res/rank/rank_third.png",
          "res/rank/rank_empty_person.png", "res/rank/haixing_score.png", "res/rank/my_rank_bg.png",
          "res/usericon/haixing.png"}) {
        SCOPED_TRACE(path);
        // Qt treats a leading colon as a resource path with or without the slash, so both
        // spellings should find the same file.
        const QPixmap written(QStringLiteral(":") + QLatin1String(path));
        const QPixmap slashed(QStringLiteral(":/") + QLatin1String(path));
        // Checked first because two pictures that both failed to load would compare as equal.
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(imageOf(written), imageOf(slashed));
    }
}
