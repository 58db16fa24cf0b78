// Beginning co-streaming against the classroom service: the second-screen checks on screens the
// test hands in, and the start answer's steps in their order, as the service, the notifications
// and the engine layer's log see them.
#include "costreamfixture.h"
#include "videofixture.h"
#include "videomediatoropenclass.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <corekit/datasingleton.h>
#include <corekit/functionmodulestatus.h>
#include <corekit/globalenum.h>
#include <corekit/kxconfirmdialog.h>
#include <pulsekit/facade.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>

namespace {

const QString kNotRightText = QStringLiteral(
    "Make sure the secondary screen is to the right of the home screen.Find IT support if you need help.");
const QString kNotTopText = QStringLiteral("Please ensure that the top of the secondary screen is the same as that of "
                                           "the main screen.Find IT support if you need help.");

// The messages of the open refusal boxes on the top widget (their title is painted).
QStringList refusalTexts(QWidget *top)
{
    QStringList texts;
    for (KXConfirmDialog *box : top->findChildren<KXConfirmDialog *>()) {
        if (!box->isVisible())
            continue;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == kNotRightText || label->text() == kNotTopText)
                texts << label->text();
        }
    }
    return texts;
}

void closeRefusals(QWidget *top)
{
    for (KXConfirmDialog *box : top->findChildren<KXConfirmDialog *>())
        box->close();
}

QString screenCaptureLine(const QRect &area)
{
    return QStringLiteral("param setObject che.video.start_screen_capture {\"id\":0,\"captureFreq\":15,\"top\":%1,"
                          "\"left\":%2,\"bottom\":%3,\"right\":%4} = 0")
        .arg(area.top())
        .arg(area.left())
        .arg(area.bottom())
        .arg(area.right());
}

} // namespace

class CoStreamBegin : public costream::CoStreamTest
{
};

TEST_F(CoStreamBegin, TheSecondScreenChecksRefuseOrLetTheBeginGoOn)
{
    const QRect main(0, 0, 960, 1080);
    const struct
    {
        const char *what;
        GlobalEnum::ClassRecordingMode mode;
        ScreenList screens;
        QString refusal; // empty: the begin goes on
    } cases[] = {
        {"left of the main screen", GlobalEnum::RecordingFull, {{main, QRect(-1280, 0, 1280, 720)}, 0}, kNotRightText},
        {"below its top", GlobalEnum::RecordingFull, {{main, QRect(960, 100, 960, 980)}, 0}, kNotTopText},
        {"left and below: the first message", GlobalEnum::RecordingFull, {{main, QRect(-960, 50, 960, 1030)}, 0},
         kNotRightText},
        // The primary screen skipped: the first other one in index order is the one looked at.
        {"the primary one second", GlobalEnum::RecordingFull, {{QRect(960, 30, 960, 1050), main}, 1}, kNotTopText},
        {"only the first other screen", GlobalEnum::RecordingFull,
         {{main, QRect(960, 0, 960, 1080), QRect(-800, 200, 800, 600)}, 0}, QString()},
        {"to the right and top-aligned", GlobalEnum::RecordingFull, {{main, QRect(960, 0, 960, 1080)}, 0}, QString()},
        {"one screen", GlobalEnum::RecordingFull, {{main}, 0}, QString()},
        {"not the second-screen mode", GlobalEnum::RecordingWindow, {{main, QRect(-1280, 0, 1280, 720)}, 0}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DataSingleton::Instance()->setClassRecordingMode(c.mode);
        const ScreenList screens = c.screens;
        mediator->setScreenSource([screens] { return screens; });
        const int since = service.nextSeq();
        const int from = notes->seen.size();
        clickCoStreaming(true);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(refusalTexts(top.get()), QStringList{c.refusal});
            EXPECT_EQ(notes->since(from), QStringList{"beigin_or_end_lianmai_status:false"});
            EXPECT_FALSE(mediator->isLianmaiActive());
            EXPECT_FALSE(mediator->endTimer()->isActive());
            EXPECT_FALSE(mediator->checkTimer()->isActive());
            EXPECT_FALSE(DataSingleton::Instance()->getFuncModulesStatus().isSomeModuleInOpring(FunctionModuleStatus::Lianmai));
            drain();
            EXPECT_TRUE(requests(kodec::PUBLIC_CLASS_START_STAGE_UP_REQ, since).isEmpty());
            closeRefusals(top.get());
            continue;
        }
        EXPECT_TRUE(refusalTexts(top.get()).isEmpty());
        EXPECT_EQ(notes->since(from), QStringList{"Lianmai_show"});
        EXPECT_TRUE(mediator->isLianmaiActive());
        EXPECT_EQ(waitRequests(kodec::PUBLIC_CLASS_START_STAGE_UP_REQ, 1, since).size(), 1);
        // Ended again before the next case; the answer may come after the end.
        clickCoStreaming(false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !requests(kodec::PUBLIC_CLASS_STOP_STAGE_UP_REQ, since).isEmpty(); }));
        drain();
        EXPECT_EQ(mediator->partner(), nullptr);
    }
}

TEST_F(CoStreamBegin, TheStartAnswersStepsInTheirOrder)
{
    enterRoom();
    const videotest::LayerLog layer;
    const int since = service.nextSeq();

    // What had happened when the answer's tab notification came.
    QElapsedTimer clock;
    clock.start();
    qint64 answeredAt = -1;
    bool partnerAtTheTab = true;
    bool listTimerAtTheTab = true;
    notes->whenSeen = [&](const QString &entry) {
        if (entry != QLatin1String("hide_or_show_lianmai_tab:1"))
            return;
        answeredAt = clock.elapsed();
        partnerAtTheTab = mediator->partner() != nullptr;
        listTimerAtTheTab = mediator->listTimer()->isActive();
    };
    const int from = notes->seen.size();
    clickCoStreaming(true);
    // The begin itself: the state, the timers and the request.
    EXPECT_TRUE(mediator->isLianmaiActive());
    EXPECT_TRUE(mediator->endTimer()->isActive());
    EXPECT_EQ(mediator->endTimer()->interval(), 120000);
    EXPECT_TRUE(mediator->checkTimer()->isActive());
    EXPECT_EQ(mediator->checkTimer()->interval(), 1500);
    EXPECT_FALSE(mediator->listTimer()->isActive());
    EXPECT_TRUE(DataSingleton::Instance()->getFuncModulesStatus().isSomeModuleInOpring(FunctionModuleStatus::Lianmai));
    EXPECT_EQ(notes->since(from), QStringList{"Lianmai_show"});
    EXPECT_EQ(waitRequests(kodec::PUBLIC_CLASS_START_STAGE_UP_REQ, 1, since).size(), 1);

    ASSERT_TRUE(testsupport::waitUntil([&] { return answeredAt >= 0; }));
    EXPECT_FALSE(partnerAtTheTab) << "the tab comes before the partner";
    EXPECT_FALSE(listTimerAtTheTab) << "the list is asked for after the join";
    ASSERT_NE(mediator->partner(), nullptr);
    EXPECT_EQ(mediator->stagedUsers().size(), 0);
    const QString stage = mediator->proxy()->stageId();
    EXPECT_FALSE(stage.isEmpty());

    // The partner in the engine layer: video off, the computer's sound on, the join; the screen
    // a second later: the recording area outside the second-screen mode.
    const QString join = QStringLiteral("api joinChannel(null, \"%1\", null, 1001) = 0").arg(channel());
    const QString share = screenCaptureLine(QRect(0, 0, 1280, 720));
    ASSERT_TRUE(layer.waitFor(share, 10000)) << layer.calls().join(QLatin1Char('\n')).toStdString();
    const qint64 sharedAt = clock.elapsed();
    EXPECT_GE(sharedAt - answeredAt, 900) << "the screen is shared 1000 ms after the answer";
    const QStringList calls = layer.calls();
    const int videoOff = calls.indexOf(QStringLiteral("api disableVideo() = 0"));
    const int loopback = calls.indexOf(QStringLiteral("param setParameters {\"che.audio.loopback.recording\":true} = 0"));
    const int joined = calls.indexOf(join);
    EXPECT_GE(videoOff, 0);
    EXPECT_GT(loopback, videoOff);
    EXPECT_GT(joined, loopback);
    EXPECT_GT(calls.indexOf(share), joined);
    // In the channel as a broadcaster.
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(1001) == 1; }, 15000));

    // The hands-up page: asked for at once, then every 2000 ms, page 1 of 20 of the stage.
    EXPECT_TRUE(mediator->listTimer()->isActive());
    EXPECT_EQ(mediator->listTimer()->interval(), 2000);
    const QList<QJsonObject> asked = waitRequests(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ, 3, since, 10000);
    ASSERT_GE(asked.size(), 3);
    for (const QJsonObject &body : asked) {
        EXPECT_EQ(body, (QJsonObject{{"stage_id", stage}, {"page_num", 1}, {"page_size", 20}}));
    }
    const QJsonArray events = service.events({{QStringLiteral("event"), QStringLiteral("request")},
                                              {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ)}},
                                             since);
    const QJsonArray answers = service.events({{QStringLiteral("event"), QStringLiteral("sent")},
                                               {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_START_STAGE_UP_RES)}},
                                              since);
    ASSERT_FALSE(answers.isEmpty());
    const double answerSent = answers.first().toObject().value(QStringLiteral("t")).toDouble();
    EXPECT_LT(events.first().toObject().value(QStringLiteral("t")).toDouble() - answerSent, 1000)
        << "the first page is asked for with the answer, not with the timer";
    // The page the chat's list shows: marked, and from the lesson's stage.
    EXPECT_FALSE(notes->pages.isEmpty());
    EXPECT_EQ(notes->pages.last().stage_id, stage);

    // A page turned in the list: asked for at once, and from then on by the timer.
    const int turned = service.nextSeq();
    int page = 3;
    Facade::getInstance()->sendNotification(QStringLiteral("lian_mai_query_hands_up_user_list_req"), &page);
    EXPECT_EQ(mediator->handsUpPage(), 3);
    const QList<QJsonObject> third = waitRequests(kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_REQ, 2, turned, 10000);
    ASSERT_EQ(third.size(), 2);
    EXPECT_EQ(third.first().value("page_num").toInt(), 3);
    EXPECT_EQ(third.last().value("page_num").toInt(), 3);
}

TEST_F(CoStreamBegin, TheSecondScreenIsSharedInTheSecondScreenMode)
{
    // Both within the display of the test, so that the layer really captures the second one.
    DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingFull);
    const ScreenList screens{{QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080)}, 0};
    mediator->setScreenSource([screens] { return screens; });
    const videotest::LayerLog layer;
    ASSERT_TRUE(beginAndJoin());
    EXPECT_TRUE(layer.waitFor(screenCaptureLine(QRect(960, 0, 960, 1080)), 10000))
        << layer.calls().join(QLatin1Char('\n')).toStdString();
    // A desktop that lost its second screen meanwhile: the recording area.
    mediator->setScreenSource([] { return ScreenList{{QRect(0, 0, 960, 1080)}, 0}; });
    EXPECT_TRUE(mediator->setScreenSharing(true));
    EXPECT_TRUE(layer.waitFor(screenCaptureLine(QRect(0, 0, 1280, 720)), 5000));
    // The primary screen second: the first one is shared.
    mediator->setScreenSource([] { return ScreenList{{QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080)}, 1}; });
    EXPECT_TRUE(mediator->setScreenSharing(true));
    EXPECT_TRUE(layer.waitFor(screenCaptureLine(QRect(0, 0, 960, 1080)), 5000)) << "the first that is not the primary";
}
