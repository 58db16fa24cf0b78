// The partner's quality notifications against the RTC room: each record on the GUI thread, and who
// frees it. Under AddressSanitizer (tavora_video_asan_tests) a record freed twice fails the
// program, and what the test still holds is checked for being alive or freed.
#include "videofixture.h"

#include "agorartcengine.h"
#include "videopartneragora.h"

#include <video/videonotifications.h>

#include <app/notify.h>
#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>
#include <pulsekit/mediator.h>

#include <testsupport/waituntil.h>

#include <QCoreApplication>
#include <QThread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <memory>
#include <vector>

using namespace videotest;

namespace {

// Plays the class statistics: takes (and so frees) the first three records; of the last mile's it
// keeps only where it was, as nobody takes that one.
class QualityObserver : public Mediator
{
public:
    QualityObserver()
        : Mediator(QStringLiteral("QualityObserverOfTheTest"))
    {
        appendNotification(notify::nameOf<notify::AgoraNetworkQuality>(), 0);
        appendNotification(notify::nameOf<notify::AgoraAudioQuality>(), 0);
        appendNotification(notify::nameOf<notify::AgoraLocalVideoStats>(), 0);
        appendNotification(notify::nameOf<notify::AgoraLastmileQuality>(), 0);
        Facade::getInstance()->registerMediator(this);
    }
    ~QualityObserver() override { Facade::getInstance()->removeMediator(getMediatorName()); }

    void handleNotification(INotification *n) override
    {
        offGui |= QThread::currentThread() != QCoreApplication::instance()->thread();
        if (auto *q = notify::bodyOf<notify::AgoraNetworkQuality>(n))
            network.emplace_back(q);
        else if (auto *a = notify::bodyOf<notify::AgoraAudioQuality>(n))
            audio.emplace_back(a);
        else if (auto *v = notify::bodyOf<notify::AgoraLocalVideoStats>(n))
            video.emplace_back(v);
        else if (auto *l = notify::bodyOf<notify::AgoraLastmileQuality>(n)) {
            lastmile.push_back(l);
            lastmileQualities.push_back(l->quality);
        }
    }
    bool all() const { return !network.empty() && !audio.empty() && !video.empty() && !lastmile.empty(); }

    bool offGui = false;
    std::vector<std::unique_ptr<AgoraNetworkQuality>> network;
    std::vector<std::unique_ptr<AgoraAudioQuality>> audio;
    std::vector<std::unique_ptr<AgoraVideoStats>> video;
    std::vector<const void *> lastmile;   // not owned: freed by the partner
    std::vector<int> lastmileQualities;
};

// Whether the memory at p has been freed (and so is poisoned), where the sanitizer can tell.
bool freed(const void *p)
{
#if defined(__SANITIZE_ADDRESS__)
    return __asan_address_is_poisoned(p) != 0;
#else
    Q_UNUSED(p)
    return false;
#endif
}

constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

} // namespace

class PartnerRecords : public RoomTest
{
};

TEST_F(PartnerRecords, FourRecordsAndTheirOwners)
{
    const QString channel = enterAs(QStringLiteral("1002"));
    QualityObserver observer;
    VideoPartnerAgora partner;
    partner.init();
    int joined = 0;
    QObject::connect(&partner, &VideoPartnerBase::roomJoined, &partner, [&](int) { ++joined; });
    ASSERT_TRUE(partner.join());
    ASSERT_TRUE(testsupport::waitUntil([&] { return joined > 0; }, 10000));
    EXPECT_EQ(partner.becomeBroadcaster(), 0) << "a broadcaster has sending statistics";
    addStudent(channel, 2001, QStringLiteral("#ff0000"), QStringLiteral("tone"));

    ASSERT_TRUE(testsupport::waitUntil([&] { return observer.all(); }, 20000))
        << observer.network.size() << " " << observer.audio.size() << " " << observer.video.size() << " "
        << observer.lastmile.size();
    EXPECT_FALSE(observer.offGui) << "the notifications go out on the GUI thread";
    EXPECT_EQ(observer.network.front()->uid, 0u);
    EXPECT_EQ(observer.audio.front()->uid, 2001u);
    EXPECT_GE(observer.lastmileQualities.front(), 0);

    // The partner keeps none of the three it hands over, and frees the last mile's itself.
    for (const auto &q : observer.network)
        EXPECT_FALSE(freed(q.get()));
    for (const auto &a : observer.audio)
        EXPECT_FALSE(freed(a.get()));
    for (const auto &v : observer.video)
        EXPECT_FALSE(freed(v.get()));
    if (kSanitized) {
        for (const void *l : observer.lastmile)
            EXPECT_TRUE(freed(l)) << "the last mile's record is freed once its delivery returned";
    }
    partner.release();
    // The observer frees its records last: one freed twice would stop the sanitized program here.
}
