// A picture of the student table with students in mixed states, in English, for the gallery
// (the picture of docs/).
#include "studenttablesupport.h"

#include <testsupport/gallery.h>

#include <QTest>

using namespace tabletest;

// A plain TEST with its own window instead of the fixture, since the picture needs this size and
// the translation in place before the view exists.
TEST(StudentTablePicture, MixedStates)
{
    gallery::Translation english(QStringLiteral("tavora_en_US"));
    EXPECT_TRUE(english.loaded());
    widgetprobe::Window window(QSize(760, 600));
    // The window is the parent and deletes the view, so it needs no delete here.
    auto *view = new StudentManagementView(&window);
    view->move(20, 20);
    view->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct
    {
        const char *id;
        const char *nickname;
        quint32 deviceType;
    } students[] = {{"2001", "Chen Yu", 0},        {"2002", "Wang Fang", 1},
                    {"2003", "Li Hao", 2},         {"2004", "Zhou Jie", 5},
                    {"2005", "Alexandra Konstantinopoulou", 0}, {"2006", "Sun Mei", 1}};
    QList<RtcUserInfo> list;
    // Rising seqs keep the rows in the order of the array.
    int seq = 1;
    for (const auto &s : students) {
        RtcUserInfo user = member(QString::fromLatin1(s.id), seq++, 1, s.deviceType);
        user.nickname = QString::fromUtf8(s.nickname);
        list << user;
    }
    view->setStudentList(list);
    // The states are spread so that rows differ: 2003 has both bans, 2001 is authorised and on
    // stage, and 2004 is left alone. Its device type 5 also gives it an empty authorise cell.
    view->setHandsUp(QStringLiteral("2002"), true);
    view->setMicState(QStringLiteral("2003"), true);
    view->setCameraState(QStringLiteral("2003"), true);
    view->setAuthorized(QStringLiteral("2001"), true);
    view->setStudentOnStage(QStringLiteral("2001"));
    view->setStudentOnStage(QStringLiteral("2006"));
    view->setHandsUp(QStringLiteral("2005"), true);

    const QString path = gallery::save(QStringLiteral("student_management"), view->grab());
    EXPECT_FALSE(path.isEmpty());
}
