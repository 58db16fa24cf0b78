// Tiles made and removed by window lists while the students' frames flow into them on the
// engine's video thread (also run under AddressSanitizer: a tile freed while a frame reaches it
// stops the program).
#include "sixseatfixture.h"

#include "ovsixvideoview.h"
#include "videomediator1v6.h"

#include <testsupport/waituntil.h>

#include <corekit/datasingleton.h>

#include <QJsonArray>

using namespace sixseat;

namespace {

constexpr int kWindowListReq = 790;

class SixSeatFrames : public SixSeatTest
{
protected:
    // The assistant, whom the service plays, publishes the seats: every client applies them.
    void assistantPublishes(const QStringList &seats)
    {
        QJsonArray strip;
        for (const QString &seat : seats)
            strip.append(QJsonObject{{QStringLiteral("window_id"), seat.section(':', 0, 0)},
                                     {QStringLiteral("user_id"), seat.section(':', 1)}});
        control(QStringLiteral("as_user"),
                {{QStringLiteral("user_id"), QStringLiteral("1002")},
                 {QStringLiteral("msg_type"), kWindowListReq},
                 {QStringLiteral("message"), QJsonObject{{QStringLiteral("change_rtc_room_window_list"),
                                                          QJsonObject{{QStringLiteral("window_list"), strip}}}}}});
    }
};

} // namespace

TEST_F(SixSeatFrames, TilesComeAndGoWhileFramesFlow)
{
    for (const char *id : {"2001", "2002", "2003"})
        studentJoins(QString::fromLatin1(id));
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    ASSERT_TRUE(enterRoom());
    const QStringList all{"0:1001", "1:2001", "2:2002", "3:2003"};
    ASSERT_TRUE(clientSeatsAre(all));
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return showsVideo(tile(QStringLiteral("2002"))); }, 20000)) << round;
        assistantPublishes({"0:1001", "2:2003"});
        ASSERT_TRUE(clientSeatsAre({"0:1001", "2:2003"})) << round;
        EXPECT_FALSE(tile(QStringLiteral("2002")));
        assistantPublishes(all);
        ASSERT_TRUE(clientSeatsAre(all)) << round;
    }
}
