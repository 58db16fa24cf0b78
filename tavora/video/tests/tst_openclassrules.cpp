// The open class's co-streaming rules: the area the screen sharing shows and the marks of the
// hands-up list (the second-screen refusals are tested with the service, tst_costreambegin.cpp).
#include "openclassrules.h"

#include <corekit/globalenum.h>
#include <testsupport/qtprinters.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

HandsUpUserInfo handOf(const QString &userId)
{
    HandsUpUserInfo entry;
    entry.user_id = userId;
    // Marks of an earlier page are replaced, not kept.
    entry.is_on_stage = true;
    entry.is_greyed = true;
    return entry;
}

} // namespace

TEST(OpenClassRules, TheSharedArea)
{
    const QRect recording(10, 20, 1280, 720);
    const QRect main(0, 0, 1920, 1080);
    const struct
    {
        const char *what;
        int mode;
        ScreenList screens;
        std::optional<QRect> shared;
    } cases[] = {
        {"the recording area outside the second-screen mode", GlobalEnum::RecordingWindow,
         {{main, QRect(1920, 0, 1280, 1024)}, 0}, recording},
        {"the recording area on one screen", GlobalEnum::RecordingFull, {{main}, 0}, recording},
        {"the second screen", GlobalEnum::RecordingFull, {{main, QRect(1920, 0, 1280, 1024)}, 0}, QRect(1920, 0, 1280, 1024)},
        {"the first that is not the primary", GlobalEnum::RecordingFull,
         {{QRect(-1280, 0, 1280, 1024), main, QRect(1920, 0, 800, 600)}, 1}, QRect(-1280, 0, 1280, 1024)},
        {"no primary: the first", GlobalEnum::RecordingFull, {{main, QRect(1920, 0, 800, 600)}, -1}, main},
        {"the green screen", GlobalEnum::RecordingGreenScreen, {{main, QRect(1920, 0, 800, 600)}, 0}, recording},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openclassrules::sharedArea(c.mode, c.screens, recording), c.shared);
    }
}

TEST(OpenClassRules, TheSecondScreenRefusalsByScreen)
{
    const QRect main(0, 0, 1920, 1080);
    using openclassrules::ScreenRefusal;
    EXPECT_EQ(openclassrules::secondScreenCheck(GlobalEnum::RecordingFull, {{main, QRect(-1, 0, 800, 600)}, 0}),
              ScreenRefusal::NotRightOfMain);
    EXPECT_EQ(openclassrules::secondScreenCheck(GlobalEnum::RecordingFull, {{main, QRect(0, -1, 800, 600)}, 0}),
              ScreenRefusal::NotTopAligned);
    // Left of the main screen's right edge but not negative: let through, as the check reads it.
    EXPECT_EQ(openclassrules::secondScreenCheck(GlobalEnum::RecordingFull, {{main, QRect(0, 0, 800, 600)}, 0}),
              ScreenRefusal::None);
    EXPECT_EQ(openclassrules::secondScreenCheck(GlobalEnum::RecordingNotChosen, {{main, QRect(-1, 5, 800, 600)}, 0}),
              ScreenRefusal::None);
}

TEST(OpenClassRules, TheHandsUpMarks)
{
    PublicClassQueryHandsUpUserList page;
    page.user_list = {handOf(QStringLiteral("2001")), handOf(QStringLiteral("2002")), handOf(QStringLiteral("2003"))};
    openclassrules::markHandsUpList(page, QStringLiteral("2002"), {QStringLiteral("2002"), QStringLiteral("2003")});
    ASSERT_EQ(page.user_list.size(), 3);
    EXPECT_FALSE(page.user_list[0].is_on_stage);
    EXPECT_FALSE(page.user_list[0].is_greyed);
    EXPECT_TRUE(page.user_list[1].is_on_stage);
    EXPECT_TRUE(page.user_list[1].is_greyed);
    EXPECT_FALSE(page.user_list[2].is_on_stage);
    EXPECT_TRUE(page.user_list[2].is_greyed);

    // Without a current student nobody's entry is on the stage, also not an entry without id.
    page.user_list.append(handOf(QString()));
    openclassrules::markHandsUpList(page, QString(), {});
    for (const HandsUpUserInfo &entry : page.user_list) {
        EXPECT_FALSE(entry.is_on_stage) << entry.user_id.toStdString();
        EXPECT_FALSE(entry.is_greyed) << entry.user_id.toStdString();
    }
}
