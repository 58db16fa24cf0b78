// The student table's rows: what fills it, where a new student goes, numbering, the row lines,
// the nickname cell, the authorise cell and the setters.
#include "studenttablesupport.h"

#include <corekit/clickablelabel.h>
#include <testsupport/reportlog.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>

using namespace tabletest;

namespace {

// Keeps the records in the order written, so a test can hand over unsorted seqs and leave the
// sorting to setStudentList. The ids pass through fromLatin1, so they must stay within Latin-1.
QList<RtcUserInfo> members(std::initializer_list<std::pair<const char *, int>> idsAndSeqs)
{
    QList<RtcUserInfo> list;
    for (const auto &[id, seq] : idsAndSeqs)
        list << member(QString::fromLatin1(id), seq);
    return list;
}

} // namespace

// Adds nothing to TableTest; it gives these tests a suite name of their own, and the view they
// work on comes from the base fixture.
class StudentTable : public TableTest
{
};

TEST_F(StudentTable, ListLeavesOutTeachersAndOfflineUsersAndSortsBySeq)
{
    // The third argument is the role: 3 is left out of the list, while 2, the assistant, is listed
    // like a student.
    RtcUserInfo teacher = member(QStringLiteral("1001"), 0, 3);
    RtcUserInfo assistant = member(QStringLiteral("1002"), 4, 2);
    RtcUserInfo gone = member(QStringLiteral("2002"), 2);
    gone.is_offline = true;
    RtcUserInfo flagged = member(QStringLiteral("2001"), 1);
    flagged.is_hands_up = flagged.is_mic_disabled = flagged.is_video_disabled = flagged.is_authorized = true;
    flagged.is_seated = true;
    // The seqs go in as 3, 0, 2, 4, 1. The teacher (0) and the offline user (2) drop out, which
    // leaves 1, 3, 4 and so the rows 2001, 2003, 1002.
    view->setStudentList({member(QStringLiteral("2003"), 3), teacher, gone, assistant, flagged});

    EXPECT_EQ(rowIds(), QStringList({"2001", "2003", "1002"}));
    EXPECT_EQ(rowNumbers(), QStringList({"1.", "2.", "3."}));
    EXPECT_EQ(countText(), QStringLiteral("student(3)"));
    const StuStatusInfo &first = view->students().first();
    EXPECT_EQ(first.nickname, QStringLiteral("Student 2001"));
    EXPECT_EQ(first.seq, 1);
    EXPECT_TRUE(first.handsUp && first.micMute && first.videoMute && first.authorized && first.onStage);
    // The buttons start in the record's states.
    for (Column column : {Mic, Camera, Authorize, Stage})
        EXPECT_TRUE(button("2001", column)->getSelect()) << column;
    // The counter-check: 2003 carries no flags, so a table that selected its buttons regardless of
    // the record would fail here.
    EXPECT_FALSE(button("2003", Mic)->getSelect());

    // A second list replaces the first.
    view->setStudentList(members({{"2004", 9}}));
    EXPECT_EQ(rowIds(), QStringList({"2004"}));
    // Three rows had three lines; one line now means that the old lines went with their rows
    // instead of piling up.
    EXPECT_EQ(rowLineCount(), 1);
}

TEST_F(StudentTable, RecordTakesTheAuthoriseAbilityFromTheDeviceType)
{
    // Types 0 to 2 can be authorised, and 3 is the first that cannot. The largest quint32 is there
    // for the sign: read as an int it would be -1 and would slip through a check for "2 or less".
    const struct
    {
        quint32 deviceType;
        bool canAuthorize;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {7, false}, {0xffffffffu, false}};
    for (const auto &c : cases) {
        const RtcUserInfo user = member(QStringLiteral("2001"), 1, 1, c.deviceType);
        EXPECT_EQ(makeStuStatusInfo(user).canAuthorize, c.canAuthorize) << c.deviceType;
    }
    // The wire's unsigned seq is kept bit for bit, and sorts as a signed number.
    view->setStudentList({member(QStringLiteral("a"), 5), member(QStringLiteral("b"), int(0xfffffffeu))});
    // 0xfffffffe read as a signed int is -2, which sorts before 5. Compared as unsigned it would
    // be 4294967294 and b would come last.
    EXPECT_EQ(rowIds(), QStringList({"b", "a"}));
    EXPECT_EQ(view->students().first().seq, -2);
}

TEST_F(StudentTable, AddedStudentGoesAfterEqualSeqsAndTheRowsAreRenumbered)
{
    view->setStudentList(members({{"a", 1}, {"b", 2}, {"c", 2}, {"d", 5}}));
    // Only insertPosition decides among equal seqs here: a lone 2 before and a 2 after.
    const QStringList before = rowIds();
    // Just the two ends are pinned down. The order of b and c, which share seq 2, is left open, so
    // the test does not depend on how the list sort treats ties.
    ASSERT_EQ(before.first(), QStringLiteral("a"));
    ASSERT_EQ(before.last(), QStringLiteral("d"));

    view->addStudent(member(QStringLiteral("e"), 2));
    // Rows 0 to 2 hold a and the two older 2s. The new 2 therefore lands at index 3, behind its
    // equals and ahead of d with seq 5.
    EXPECT_EQ(rowIds().mid(3), QStringList({"e", "d"}));
    EXPECT_EQ(rowNumbers(), QStringList({"1.", "2.", "3.", "4.", "5."}));

    // No filter: a teacher and an offline user are added as they come.
    RtcUserInfo teacher = member(QStringLiteral("t"), 0, 3);
    RtcUserInfo gone = member(QStringLiteral("g"), 9);
    gone.is_offline = true;
    view->addStudent(teacher);
    view->addStudent(gone);
    // Seq 0 puts the teacher before a, and seq 9 puts the offline user after d. Position follows
    // from seq alone, whatever the role or the offline flag.
    EXPECT_EQ(rowIds().first(), QStringLiteral("t"));
    EXPECT_EQ(rowIds().last(), QStringLiteral("g"));
    EXPECT_EQ(rowNumbers(), QStringList({"1.", "2.", "3.", "4.", "5.", "6.", "7."}));
    EXPECT_EQ(countText(), QStringLiteral("student(7)"));
    EXPECT_EQ(view->students().size(), 7);
    // Records and rows must stay in step: other tests here read students().at(i) as the record of
    // row i.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(view->students().at(i).userId, rowIds().at(i));
}

TEST_F(StudentTable, RemovingRenumbersAndKeepsTheLastRowLine)
{
    view->setStudentList(members({{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(rowLineCount(), 3);

    view->removeStudent(QStringLiteral("b"));
    EXPECT_EQ(rowIds(), QStringList({"a", "c"}));
    // c moves up from "3." to "2.", so the numbers are written afresh after a removal and are not
    // fixed to the student.
    EXPECT_EQ(rowNumbers(), QStringList({"1.", "2."}));
    EXPECT_EQ(rowLineCount(), 2);
    EXPECT_EQ(countText(), QStringLiteral("student(2)"));

    // An id that is not in the table must change neither rows nor lines; a line dropped here would
    // leave two rows with one line.
    view->removeStudent(QStringLiteral("nobody"));
    EXPECT_EQ(rowIds(), QStringList({"a", "c"}));
    EXPECT_EQ(rowLineCount(), 2);

    view->removeStudent(QStringLiteral("a"));
    view->removeStudent(QStringLiteral("c"));
    EXPECT_TRUE(rowIds().isEmpty());
    EXPECT_EQ(view->students().size(), 0);
    // The count goes 2, 1, 1: removing the last student leaves one line standing in the empty
    // table. A reset differs, as it takes that line away too.
    EXPECT_EQ(rowLineCount(), 1);
    EXPECT_EQ(countText(), QStringLiteral("student(0)"));
}

TEST_F(StudentTable, NoMoreThanElevenRowLines)
{
    QList<RtcUserInfo> many;
    for (int i = 0; i < 14; ++i)
        many << member(QStringLiteral("s%1").arg(i), i);
    view->setStudentList(many);
    // Fourteen rows but eleven lines: the cap holds for the lines and not for the students.
    EXPECT_EQ(rowLineCount(), 11);
    view->addStudent(member(QStringLiteral("late"), 20));
    EXPECT_EQ(rowLineCount(), 11);
    // The fifteenth student still gets a row and a number although no line is added. Seq 20 is
    // above the 13 of the last one, so the row comes at the end.
    EXPECT_EQ(rowIds().size(), 15);
    EXPECT_EQ(rowNumbers().last(), QStringLiteral("15."));
}

TEST_F(StudentTable, LongNicknameIsCutAndHasATooltip)
{
    const struct
    {
        QString nickname;
        bool cut;
    } cases[] = {{QStringLiteral("Chen Yu"), false},
                 {QStringLiteral("Maximiliane Konstantinopoulou-Wetherby"), true},
                 {QString(), false}};
    auto *table = view->findChild<QTableWidget *>();
    for (const auto &c : cases) {
        RtcUserInfo user = member(QStringLiteral("2001"), 1);
        user.nickname = c.nickname;
        view->setStudentList({user});
        // Fetched anew on each turn, because the list just set has replaced the earlier row and an
        // item pointer kept from before could dangle.
        const QTableWidgetItem *name = table->item(0, Name);
        ASSERT_NE(name, nullptr);
        if (c.cut) {
            EXPECT_NE(name->text(), c.nickname);
            EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
            // Measured with the item's own font and with the ellipsis included, so the whole shown
            // text has to fit into 120 pixels, not just the letters kept. The full name survives
            // in the tooltip.
            EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->text()), 120);
            EXPECT_EQ(name->toolTip(), c.nickname);
        } else {
            EXPECT_EQ(name->text(), c.nickname);
            // A tooltip appears just where something was cut; a short name and an empty one both
            // go without.
            EXPECT_TRUE(name->toolTip().isEmpty());
        }
        EXPECT_FALSE(name->flags() & Qt::ItemIsSelectable);
    }
}

TEST_F(StudentTable, AuthoriseCellOfAnUnlistedDeviceIsEmptyAndIgnoresClicks)
{
    // Device type 4 lies outside the types that can be authorised and 2 is the last one inside, so
    // the two rows show both kinds of cell.
    view->setStudentList({member(QStringLiteral("2001"), 1, 1, 4), member(QStringLiteral("2002"), 2, 1, 2)});
    auto *table = view->findChild<QTableWidget *>();
    QWidget *cell = table->cellWidget(0, Authorize);
    ASSERT_NE(cell, nullptr);
    // The cell does hold a widget, but a plain QLabel without a picture. The cast to
    // ClickableLabel gives null and the cast to QLabel does not.
    EXPECT_EQ(qobject_cast<ClickableLabel *>(cell), nullptr);
    auto *label = qobject_cast<QLabel *>(cell);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_NE(button("2002", Authorize), nullptr);

    QSignalSpy authorize(view, &StudentManagementView::sigAuthorize);
    const qint64 mark = reportlog::mark();
    clickOn(cell);
    // Lets events still in the queue run first; otherwise a signal or record that came late would
    // go unnoticed by the checks for nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(authorize.count(), 0);
    EXPECT_TRUE(reportlog::since(mark, QStringLiteral("ACTION")).isEmpty());
    // setAuthorized keeps the record but has no button to show it on.
    view->setAuthorized(QStringLiteral("2001"), true);
    EXPECT_TRUE(view->students().first().authorized);
}

TEST_F(StudentTable, SettersUpdateRecordAndButtonAndIgnoreUnknownIds)
{
    view->setStudentList({member(QStringLiteral("2001"), 1), member(QStringLiteral("2002"), 2)});
    // Each entry ties a setter to the record field and the column it must change, so one loop can
    // test them all. The stage entry folds its two methods into one on/off call.
    const struct
    {
        const char *name;
        std::function<void(const QString &, bool)> set;
        std::function<bool(const StuStatusInfo &)> field;
        Column column;
    } setters[] = {
        {"microphone", [&](const QString &id, bool on) { view->setMicState(id, on); }, [](const StuStatusInfo &s) { return s.micMute; }, Mic},
        {"camera", [&](const QString &id, bool on) { view->setCameraState(id, on); }, [](const StuStatusInfo &s) { return s.videoMute; }, Camera},
        {"authorise", [&](const QString &id, bool on) { view->setAuthorized(id, on); }, [](const StuStatusInfo &s) { return s.authorized; }, Authorize},
        {"stage",
         [&](const QString &id, bool on) { on ? view->setStudentOnStage(id) : view->setStudentOffStage(id); },
         [](const StuStatusInfo &s) { return s.onStage; }, Stage},
    };
    for (const auto &setter : setters) {
        SCOPED_TRACE(setter.name);
        setter.set(QStringLiteral("2002"), true);
        EXPECT_TRUE(setter.field(view->students().at(1)));
        // 2001 is the control row: its record and button must stay off while 2002 is switched on.
        EXPECT_FALSE(setter.field(view->students().at(0)));
        EXPECT_TRUE(button("2002", setter.column)->getSelect());
        EXPECT_FALSE(button("2001", setter.column)->getSelect());
        // With an unknown id the lookup must not fall back to the first row, which is why the
        // record at index 0 is checked.
        setter.set(QStringLiteral("nobody"), true);
        EXPECT_FALSE(setter.field(view->students().at(0)));
        setter.set(QStringLiteral("2002"), false);
        EXPECT_FALSE(setter.field(view->students().at(1)));
        EXPECT_FALSE(button("2002", setter.column)->getSelect());
    }

    auto *table = view->findChild<QTableWidget *>();
    // The raised hand is a picture in a plain label, not a button. The pointer is kept across both
    // calls, so the setter has to change this label in place.
    auto *mark = qobject_cast<QLabel *>(table->cellWidget(1, HandsUp));
    ASSERT_NE(mark, nullptr);
    view->setHandsUp(QStringLiteral("2002"), true);
    EXPECT_TRUE(view->students().at(1).handsUp);
    EXPECT_FALSE(mark->pixmap(Qt::ReturnByValue).isNull());
    view->setHandsUp(QStringLiteral("2002"), false);
    // A cleared label may have no pixmap at all or a null one, and both count as empty. The first
    // test also keeps the second from dereferencing a null pointer.
    EXPECT_TRUE(!mark->pixmap() || mark->pixmap()->isNull());

    // The microphone column follows the mute-all switch, rows added later too.
    view->setMicColumnEnabled(false);
    EXPECT_FALSE(button("2001", Mic)->isEnabled());
    view->addStudent(member(QStringLiteral("2003"), 3));
    // The switch is a state of the view and not just a pass over the present rows, so a row built
    // while it is off starts disabled.
    EXPECT_FALSE(button("2003", Mic)->isEnabled());
    view->setMicColumnEnabled(true);
    EXPECT_TRUE(button("2003", Mic)->isEnabled());
}

TEST_F(StudentTable, RecordWithoutARowIsUpdatedAlone)
{
    view->setStudentList({member(QStringLiteral("2001"), 1), member(QStringLiteral("2002"), 2)});
    // The row of 2001 goes while its record stays.
    view->findChild<QTableWidget *>()->removeRow(0);
    view->setMicState(QStringLiteral("2001"), true);
    view->setHandsUp(QStringLiteral("2001"), true);
    view->setStudentOnStage(QStringLiteral("2001"));
    EXPECT_TRUE(view->students().at(0).micMute && view->students().at(0).handsUp && view->students().at(0).onStage);
    // With its row gone, 2001 is still record 0, but 2002 has moved up to row 0. A setter that
    // took the record's index for the row would select the buttons of 2002 here.
    EXPECT_FALSE(button("2002", Mic)->getSelect());
    EXPECT_FALSE(button("2002", Stage)->getSelect());
    // Removing it drops the record; with no row no line goes.
    const int lines = rowLineCount();
    view->removeStudent(QStringLiteral("2001"));
    EXPECT_EQ(view->students().size(), 1);
    // Compared with the count taken just before, because the row was removed behind the view's
    // back and the lines had not followed.
    EXPECT_EQ(rowLineCount(), lines);
    EXPECT_EQ(countText(), QStringLiteral("student(1)"));
}
