// The live-class state: defaults, grant and stage queries, forbid lists, roles, region domains, first-run flag.
#include <corekit/datasingleton.h>

#include "testsupport.h"

#include <mirrow/mirrow.h>

#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::childResult;

namespace {

// The in-process singleton is shared by every test: each test leaves what it touched empty.
class LiveClassState : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DataSingleton *state = DataSingleton::Instance();
        state->removeGrantUser();
        state->clearStageStu();
        state->removeAllForbidChatMap();
        state->removeAllForbidChatSet();
        state->removeAllShieldSpeakerSet();
        // The role is kept in Mirrow's record and not in DataSingleton, so it needs its own reset.
        // 0 is none of the three roles.
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 0;
    }

    DataSingleton *state = DataSingleton::Instance();
};

forbidListItem forbidItem(const QString &userId, const QString &nickname)
{
    forbidListItem item;
    item.user_id = userId;
    item.nickname = nickname;
    // Larger than 4294967295, the highest 32-bit unsigned value. A field or copy narrowed to 32
    // bits would hold 705032704 and fail the check in the map test.
    item.expired = 5000000000ULL;
    return item;
}

} // namespace

// Only a fresh process shows the values before any setter.
TEST(LiveClassStateDefaults, BeforeAnySetter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The child runs on an empty folder, so no ini file there can influence the defaults.
    const QJsonObject d = childResult(dir.path(), {QStringLiteral("state-defaults")});
    EXPECT_EQ(d.value("classType").toInt(), 2);
    EXPECT_EQ(d.value("clientType").toInt(), 1);
    EXPECT_EQ(d.value("startType").toInt(), 1);
    EXPECT_EQ(d.value("partner").toInt(), 1);
    EXPECT_EQ(d.value("liveStatus").toInt(), 0);
    EXPECT_EQ(d.value("boardStatus").toInt(), 0);
    EXPECT_EQ(d.value("recordingMode").toInt(), 0);
    EXPECT_EQ(d.value("localIp").toString(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(d.value("topWidgetNull").toBool());
    EXPECT_TRUE(d.value("pptWidgetNull").toBool());
    // A default-built QSize is -1 by -1, which Qt treats as invalid. It differs from a size set to
    // 0 by 0.
    EXPECT_EQ(d.value("smallVideoSize").toString(), QStringLiteral("-1x-1"));
    EXPECT_EQ(d.value("bigVideoSize").toString(), QStringLiteral("-1x-1"));
    EXPECT_EQ(d.value("pptSize").toString(), QStringLiteral("-1x-1"));
    EXPECT_EQ(d.value("pptPosition").toString(), QStringLiteral("0,0"));
    EXPECT_TRUE(d.value("titleRectNull").toBool());
    EXPECT_TRUE(d.value("recordingRectNull").toBool());
    EXPECT_EQ(d.value("times").toString(), QStringLiteral("0,0,0"));
    EXPECT_EQ(d.value("counts").toString(), QStringLiteral("0,0"));
    EXPECT_EQ(d.value("flags").toString(), QStringLiteral("0000"));
    EXPECT_EQ(d.value("texts").toString(), QString());
    EXPECT_TRUE(d.value("containersEmpty").toBool());
    EXPECT_TRUE(d.value("modulesIdle").toBool());
}

TEST_F(LiveClassState, GrantQueries)
{
    // Nobody holds the grant: every id is "nobody", and an empty id is still nobody's grant.
    for (const QString &id : {QStringLiteral("u1"), QString()}) {
        EXPECT_EQ(state->getGrantType(id), DataSingleton::GrantNobody);
        EXPECT_FALSE(state->isGrantUser(id));
    }
    EXPECT_FALSE(state->hasGrantUser());

    state->setGrantUser(QStringLiteral("u1"));
    EXPECT_TRUE(state->hasGrantUser());
    EXPECT_EQ(state->getGrantUser(), QStringLiteral("u1"));
    const struct {
        QString id;
        DataSingleton::GrantType type;
        bool isGrant;
    } cases[] = {
        {QStringLiteral("u1"), DataSingleton::GrantThisUser, true},
        {QStringLiteral("u2"), DataSingleton::GrantOtherUser, false},
        {QStringLiteral("U1"), DataSingleton::GrantOtherUser, false},
        {QString(), DataSingleton::GrantOtherUser, false},
    };
    // "U1" shows that ids are compared with their case. The empty id, nobody's a moment ago, is
    // now another user, because the answer depends first on whether anyone holds the grant.
    for (const auto &c : cases) {
        EXPECT_EQ(state->getGrantType(c.id), c.type) << c.id.toStdString();
        EXPECT_EQ(state->isGrantUser(c.id), c.isGrant) << c.id.toStdString();
    }

    state->removeGrantUser();
    EXPECT_FALSE(state->hasGrantUser());
    EXPECT_EQ(state->getGrantType(QStringLiteral("u1")), DataSingleton::GrantNobody);
    // After the removal an empty id must not pass as the holder just because the stored grant is
    // empty too.
    EXPECT_FALSE(state->isGrantUser(QString()));
}

TEST_F(LiveClassState, StageQueries)
{
    // With an empty stage the answer is StageNobody whatever the id. Once somebody is there, the
    // id decides between StageThisUser and StageOthersOnly.
    EXPECT_EQ(state->getStuStageOper(QStringLiteral("u1")), DataSingleton::StageNobody);
    EXPECT_EQ(state->getStuStageOper(QString()), DataSingleton::StageNobody);

    state->appendStageStu(QStringLiteral("u1"));
    state->appendStageStu(QStringLiteral("u2"));
    // u1 is appended a second time so that the removal below has to take out more than the first
    // match.
    state->appendStageStu(QStringLiteral("u1"));
    EXPECT_TRUE(state->hasStageStu(QStringLiteral("u1")));
    EXPECT_FALSE(state->hasStageStu(QStringLiteral("U1"))); // case-sensitive
    EXPECT_EQ(state->getStuStageOper(QStringLiteral("u2")), DataSingleton::StageThisUser);
    EXPECT_EQ(state->getStuStageOper(QStringLiteral("u3")), DataSingleton::StageOthersOnly);

    state->removeStageStu(QStringLiteral("u1")); // every occurrence
    EXPECT_EQ(state->getStageStu(), QStringList{QStringLiteral("u2")});
    // u1 is off the stage but u2 still stands there, so the answer is StageOthersOnly. It becomes
    // StageNobody only after the clearing below.
    EXPECT_EQ(state->getStuStageOper(QStringLiteral("u1")), DataSingleton::StageOthersOnly);

    state->clearStageStu();
    EXPECT_EQ(state->getStuStageOper(QStringLiteral("u2")), DataSingleton::StageNobody);
}

TEST_F(LiveClassState, ForbidMapKeepsCopiesAndReplacesByKey)
{
    forbidListItem item = forbidItem(QStringLiteral("u1"), QStringLiteral("first"));
    state->addForbidChatMapItem(item.user_id, item);
    // Changes the caller's item after it was added. The map must still answer "first", which shows
    // that it holds its own copy.
    item.nickname = QStringLiteral("changed after adding");
    EXPECT_EQ(state->getForbidChatMap().value(QStringLiteral("u1")).nickname, QStringLiteral("first"));

    state->addForbidChatMapItem(QStringLiteral("u1"), forbidItem(QStringLiteral("u1"), QStringLiteral("second")));
    state->addForbidChatMapItem(QStringLiteral("u2"), forbidItem(QStringLiteral("u2"), QStringLiteral("other")));
    QMap<QString, forbidListItem> map = state->getForbidChatMap();
    // Three adds leave two entries, since the second one for u1 replaced the first.
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.value(QStringLiteral("u1")).nickname, QStringLiteral("second"));
    EXPECT_EQ(map.value(QStringLiteral("u1")).expired, 5000000000ULL);

    // What the caller got is a copy.
    map.clear();
    EXPECT_EQ(state->getForbidChatMap().size(), 2);

    state->removeForbidChatMapItem(QStringLiteral("u1"));
    EXPECT_EQ(state->getForbidChatMap().keys(), QStringList{QStringLiteral("u2")});
    state->removeAllForbidChatMap();
    EXPECT_TRUE(state->getForbidChatMap().isEmpty());
}

TEST_F(LiveClassState, ForbidAndShieldSets)
{
    state->addForbidChatItem(QStringLiteral("u1"));
    // Adding u1 twice leaves one entry, so a single removal would be enough to lift the ban.
    state->addForbidChatItem(QStringLiteral("u1"));
    state->addForbidChatItem(QStringLiteral("u2"));
    state->removeForbidChatItem(QStringLiteral("u2"));
    EXPECT_EQ(state->getForbidChatSet(), QSet<QString>{QStringLiteral("u1")});
    state->removeAllForbidChatSet();
    EXPECT_TRUE(state->getForbidChatSet().isEmpty());

    // Starts from a whole set and then changes it item by item: {a, b} plus c minus a leaves {b,
    // c}.
    state->setShieldToSpeakSet({QStringLiteral("a"), QStringLiteral("b")});
    state->addShieldToSpeakItem(QStringLiteral("c"));
    state->removeShieldToSpeakItem(QStringLiteral("a"));
    // The outer parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(state->getShieldToSpeakSet(), (QSet<QString>{QStringLiteral("b"), QStringLiteral("c")}));
    state->removeAllShieldSpeakerSet();
    EXPECT_TRUE(state->getShieldToSpeakSet().isEmpty());
}

TEST_F(LiveClassState, CoursewareRectangleJoinsPositionAndSize)
{
    state->setPptPosition(QPoint(10, 20));
    state->setPptSize(QSize(800, 600));
    // QRect takes x, y, width and height here, so the size must arrive as 800 by 600 and not as a
    // lower right corner.
    EXPECT_EQ(state->getPPTRect(), QRect(10, 20, 800, 600));
}

TEST_F(LiveClassState, RankingListIsStoredAsCopies)
{
    QVector<query_user_info> ranks(2);
    ranks[0].user_id = QStringLiteral("u1");
    ranks[0].count = 5;
    ranks[1].user_id = QStringLiteral("u2");
    state->setStuRankInfo(ranks);
    // Changes the caller's vector after the call. The stored count has to stay 5.
    ranks[0].count = 99;
    ASSERT_EQ(state->getStuRankInfo().size(), 2);
    EXPECT_EQ(state->getStuRankInfo().at(0).count, 5);
    EXPECT_EQ(state->getStuRankInfo().at(1).user_id, QStringLiteral("u2"));
    // TearDown does not touch the ranking, so the test empties it itself for those that share the
    // singleton.
    QVector<query_user_info> none;
    state->setStuRankInfo(none);
}

// The role is asked of the user context on every call, never stored here.
TEST_F(LiveClassState, RolesFollowTheUserContextRecord)
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    const struct {
        int userType;
        bool student, assistant, teacher;
    } cases[] = {
        {1, true, false, false}, {2, false, true, false}, {3, false, false, true},
        {0, false, false, false}, {4, false, false, false},
    };
    for (const auto &c : cases) {
        // Written straight into the record, with no call that tells DataSingleton. A role
        // remembered from the previous round would fail the checks below: 1, 2 and 3 are student,
        // assistant and teacher, while 0 and 4 are no role at all.
        room->user_type = c.userType;
        EXPECT_EQ(state->isStudent(), c.student) << c.userType;
        EXPECT_EQ(state->isAssistant(), c.assistant) << c.userType;
        EXPECT_EQ(state->isTeacher(), c.teacher) << c.userType;
    }
}

TEST(LiveClassStateScreens, SingleScreenHasNoSecond)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Qt's offscreen platform offers one screen without any display, so the result does not depend
    // on the monitors of the machine. It goes into a child because Qt picks its platform when the
    // application object is created.
    const QJsonObject r = childResult(dir.path(), {QStringLiteral("screens")},
                                      {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
    EXPECT_EQ(r.value("screens").toInt(), 1);
    EXPECT_TRUE(r.value("primary").toBool());
    EXPECT_TRUE(r.value("secondNull").toBool());
}

// The region comes from the system locale of the process, so each case runs in a child with its
// own locale environment.
TEST(LiveClassStateRegion, DomainsByTheSystemLocalesCountry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The scope makes QSettings write the file before the first child starts and reads it.
        QSettings ini(dir.path() + QStringLiteral("/tavora.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("/cdn/ppt_cn"), QStringLiteral("ppt.cn.example"));
        ini.setValue(QStringLiteral("/cdn/ppt_int"), QStringLiteral("ppt.int.example"));
        ini.setValue(QStringLiteral("/cdn/video_cn"), QStringLiteral("video.cn.example"));
        ini.setValue(QStringLiteral("/cdn/video_int"), QStringLiteral("video.int.example"));
    }
    // The country decides, not the language: zh_TW gets the int domains just as en_US does, and so
    // does C, which names no country.
    const struct {
        const char *locale;
        bool china;
    } cases[] = {
        {"zh_CN.UTF-8", true}, {"zh_CN", true},  {"en_US.UTF-8", false},
        {"zh_TW.UTF-8", false}, {"de_DE", false}, {"C", false},
    };
    for (const auto &c : cases) {
        // LC_ALL overrides the other locale variables, so the settings of the machine running the
        // tests cannot leak into the child.
        const QJsonObject r = childResult(dir.path(), {QStringLiteral("domains")},
                                          {{QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale)}});
        // For zh_CN own is cn and other is int, so pptOwn must be ppt.cn.example and pptOther
        // ppt.int.example. For the remaining locales the two change places.
        const QString own = c.china ? QStringLiteral("cn") : QStringLiteral("int");
        const QString other = c.china ? QStringLiteral("int") : QStringLiteral("cn");
        EXPECT_EQ(r.value("pptOwn").toString(), QStringLiteral("ppt.%1.example").arg(own)) << c.locale;
        EXPECT_EQ(r.value("pptOther").toString(), QStringLiteral("ppt.%1.example").arg(other)) << c.locale;
        EXPECT_EQ(r.value("videoOwn").toString(), QStringLiteral("video.%1.example").arg(own)) << c.locale;
        EXPECT_EQ(r.value("videoOther").toString(), QStringLiteral("video.%1.example").arg(other)) << c.locale;
    }
}

TEST(LiveClassStateRegion, MissingKeysGiveEmptyDomains)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder has no ini file, so all four keys are missing.
    const QJsonObject r = childResult(dir.path(), {QStringLiteral("domains")},
                                      {{QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8")}});
    // Shows that the locale did reach the child, so the empty domains below come from the missing
    // keys and not from an unknown region.
    EXPECT_EQ(r.value("country").toString(), QStringLiteral("China"));
    for (const char *key : {"pptOwn", "pptOther", "videoOwn", "videoOther"})
        EXPECT_EQ(r.value(key).toString(), QString()) << key;
}

// The flag is read once per process, so each case is a fresh child on its own ini file.
TEST(LiveClassStateFirstRun, ReadOnceAndWrittenOnlyOnChange)
{
    // A marker for a missing key. An empty string cannot serve, because a key present with an
    // empty value is a case of its own.
    const QString absent = QStringLiteral("<absent>");
    // reads has one digit per read operation, so "10" means true and then false. Only "1" reads as
    // true. In the last case "2" is cached as false, so setting false changes nothing and the file
    // keeps "2" instead of being rewritten as "0".
    const struct {
        QString before;    // the ini value before, or absent
        QStringList ops;
        QString reads;     // what each read gave
        QString after;     // the ini value after
    } cases[] = {
        {absent, {"read"}, "0", absent},
        {"2", {"read"}, "0", "2"},
        {"", {"read"}, "0", ""},
        {"yes", {"read"}, "0", "yes"},
        {"1", {"read", "read"}, "11", "1"},
        // Before any read nothing is written.
        {absent, {"set-true", "read"}, "0", absent},
        {"1", {"set-false", "read"}, "1", "1"},
        // After a read a change is written and cached; an unchanged value writes nothing.
        {"1", {"read", "set-false", "read"}, "10", "0"},
        {"0", {"read", "set-true", "read"}, "01", "1"},
        {"2", {"read", "set-false"}, "0", "2"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString iniPath = dir.path() + QStringLiteral("/tavora.ini");
        // For the absent case no file is made at all. Otherwise the inner scope writes the value
        // out before the child starts.
        if (c.before != absent) {
            QSettings ini(iniPath, QSettings::IniFormat);
            ini.setValue(QStringLiteral("appInfo/first-time-open-app"), c.before);
        }
        const QString label = c.before + QLatin1Char(' ') + c.ops.join(QLatin1Char(' '));
        const QJsonObject r = childResult(dir.path(), QStringList{QStringLiteral("first-run")} + c.ops);
        EXPECT_EQ(r.value("reads").toString(), c.reads) << label.toStdString();

        // Opened only after the child has answered, so it shows what the child left in the file.
        QSettings ini(iniPath, QSettings::IniFormat);
        const QVariant after = ini.value(QStringLiteral("appInfo/first-time-open-app"));
        // An invalid QVariant means that the key is missing. Comparing texts alone would not do,
        // since toString gives an empty string both for a missing key and for an empty value.
        if (c.after == absent)
            EXPECT_FALSE(after.isValid()) << label.toStdString();
        else
            EXPECT_EQ(after.toString(), c.after) << label.toStdString();
    }
}
