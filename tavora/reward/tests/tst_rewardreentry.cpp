// AnimatedCtrl's local loop inside the handling of a notification, through the real facade, the
// reward proxy and the service: a second reward arrives and plays inside the first, a rank answer
// is delivered meanwhile, each notification reaches its handler once, the handlers' copies of the
// records stay whole, and both forms are deleted once, the inner one first.
#include "rewardformsupport.h"

#include "animatedctrl.h"
#include "rewardproxy.h"
#include "stureceiveindividualrewardform.h"

#include <app/notify.h>
#include <reward/rewardnotifications.h>

#include <pulsekit/facade.h>
#include <pulsekit/mediator.h>

#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

using rewardtest::ClassroomWindowTest;

namespace {

// As the reward controller will: plays the individual reward's animation for the rewarded
// student while it handles the notification, and notes what comes, when.
class RewardPlayer : public Mediator
{
public:
    RewardPlayer(QWidget *parent) : Mediator(QStringLiteral("ReentryRewardPlayer")), m_parent(parent)
    {
        appendNotification(notify::nameOf<notify::RewardIndividualP2p>(), 0);
        appendNotification(notify::nameOf<notify::RewardQueryRes>(), 0);
        Facade::getInstance()->registerMediator(this);
        m_clock.start();
    }
    ~RewardPlayer() override { Facade::getInstance()->removeMediator(getMediatorName()); }

    void handleNotification(INotification *notification) override
    {
        if (auto *ranks = notify::bodyOf<notify::RewardQueryRes>(notification)) {
            const QString head = ranks->user_list.isEmpty()
                ? QStringLiteral("none")
                : QStringLiteral("%1:%2").arg(ranks->user_list.first().user_id).arg(ranks->user_list.first().count);
            log << QStringLiteral("ranks %1 during %2").arg(head).arg(m_playing);
            return;
        }
        auto *body = notify::bodyOf<notify::RewardIndividualP2p>(notification);
        if (!body)
            return;
        const reward_individual_p2p reward = *body; // copied before the loop: the body is the sender's
        log << QStringLiteral("start %1").arg(reward.count);
        starts << m_clock.elapsed();
        auto *form = new StuReceiveIndividualRewardForm(reward.teacher_nickname, reward.count, m_parent, true, true, 0, false);
        forms << QPointer<StuReceiveIndividualRewardForm>(form);
        ++m_playing;
        if (whenPlaying)
            whenPlaying(reward.count);
        {
            AnimatedCtrl ctrl(form);
            ctrl.play(QPoint(-1, -1));
        }
        --m_playing;
        ends << m_clock.elapsed();
        log << QStringLiteral("end %1 %2 %3").arg(reward.count).arg(reward.teacher_id, reward.teacher_nickname);
        // Deleted with its controller, before the handler returns.
        log << QStringLiteral("form %1 %2").arg(reward.count).arg(forms.last() ? "alive" : "deleted");
    }

    QStringList log;
    QList<qint64> starts, ends;
    QList<QPointer<StuReceiveIndividualRewardForm>> forms;
    std::function<void(int)> whenPlaying;

private:
    QWidget *m_parent;
    QElapsedTimer m_clock;
    int m_playing = 0;
};

void pushReward(ClassroomService &service, const char *teacherId, const char *teacher, int count)
{
    roomclient::push(service, kodec::REWARD_INDIVIDUAL_P2P,
                     {{"reward_individual_p2p", QJsonObject{{"teacher_id", teacherId}, {"teacher_nickname", teacher},
                                                            {"avatar_url", ""}, {"count", count}}}});
}

} // namespace

class RewardReentry : public ClassroomWindowTest
{
};

TEST_F(RewardReentry, ASecondRewardPlaysInsideTheFirstAndARankAnswerComesMeanwhile)
{
    RewardProxy proxy;
    RewardPlayer player(maskWidget());
    roomclient::control(service(), "set_room", {{"reward_counts", QJsonObject{{"2001", 3}, {"2002", 5}}}});
    // During the first animation: the second reward and a rank query, a second later.
    player.whenPlaying = [&](int count) {
        if (count != 2)
            return;
        QTimer::singleShot(1000, [&] {
            pushReward(service(), "1002", "Zhao Min", 5);
            QTimer::singleShot(500, [&] { proxy.queryRewardRank(); });
        });
    };
    pushReward(service(), "1001", "Lin Wei", 2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return player.ends.size() == 2; }, 30000)) << player.log.join(" | ").toStdString();
    ASSERT_TRUE(roomclient::drain(link(), service()));

    EXPECT_EQ(player.log, (QStringList{"start 2", "start 5", "ranks 2002:5 during 2", "end 5 1002 Zhao Min", "form 5 deleted",
                                       "end 2 1001 Lin Wei", "form 2 deleted"}));
    ASSERT_EQ(player.starts.size(), 2);
    // The inner play holds its full time; the outer returns once the inner one has.
    EXPECT_GE(player.ends.at(0) - player.starts.at(1), AnimatedCtrl::PlayMs - 50);
    EXPECT_GE(player.ends.at(1), player.ends.at(0));
    EXPECT_LT(player.ends.at(1) - player.ends.at(0), 500) << "the outer time had run out meanwhile";
    for (const auto &form : player.forms)
        EXPECT_FALSE(form);

    // Afterwards the facade delivers as before, one reward after the other.
    player.log.clear();
    player.whenPlaying = nullptr;
    pushReward(service(), "1001", "Lin Wei", 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return player.ends.size() == 3; }, 15000));
    EXPECT_EQ(player.log, (QStringList{"start 1", "end 1 1001 Lin Wei", "form 1 deleted"}));
}
