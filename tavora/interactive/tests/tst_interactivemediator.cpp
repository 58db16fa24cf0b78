// The interaction controller's frame on the framework's facade: its interests in order, one NOTICE
// record for every notification it handles, also where no row acts.
#include "interactivemediator.h"
#include "interactiveproxy.h"

#include <interactive/interactivecommand.h>

#include <testsupport/reportlog.h>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

const QStringList kInterests{
    "live_status_changed", "enter_liveroom", "leave_liveroom", "user_stage_down", "user_stage_up",
    "count_dwon_restore", "count_down_start", "count_down_end", "votequeryres", "votequeryresovs",
    "querycontestres", "submitcontestbroadcast", "countdownsettingdlgclicked", "readingQuestionReleaseDlgShow",
    "abcdsettingdlgclicked", "answersettingdlgclicked", "vote_start_braodcast", "vote_start_new_braodcast",
    "vote_clearvotedlg", "open_contest_broadcast", "close_contest_braodcast", "phonetic_question",
    "voice_read_query_res", "vote_group_compete_query_res", "vote_read_sentence_query_res", "lucky_draw_dlgshow",
    "get_remain_lottery_count", "lottery_result", "quickSurvey_start", "praiselist_show", "praiselist_close",
    "subjective_phonetic_start", "subjective_phonetic_stop", "subjective_phonetic_query", "set_group_pk_visible"};

// A notification handed to the mediator directly, as the framework hands one.
class Named : public INotification
{
public:
    explicit Named(QString name) : m_name(std::move(name)) {}
    const QString &getName() const override { return m_name; }
    void setName(const QString &name) override { m_name = name; }
    void *getBody() const override { return nullptr; }
    void setBody(void *) override {}
    QString getType() const override { return {}; }
    void setType(const QString &) override {}

private:
    QString m_name;
};

// The command run on the facade as start-up runs it; the proxy and the mediator go again after the test.
class InteractiveMediatorFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InteractiveCommand().excute(nullptr);
        mediator = dynamic_cast<InteractiveMediator *>(
            Facade::getInstance()->retrieveMediator(QStringLiteral("InteractiveMediator")));
        ASSERT_NE(mediator, nullptr);
    }

    void TearDown() override
    {
        Facade *facade = Facade::getInstance();
        auto *proxy = dynamic_cast<InteractiveProxy *>(facade->retrieveProxy(QStringLiteral("InteractiveProxy")));
        facade->removeMediator(QStringLiteral("InteractiveMediator"));
        facade->removeProxy(QStringLiteral("InteractiveProxy"));
        delete mediator;
        delete proxy;
    }

    // The notification names of the mediator's NOTICE records after the mark, in order.
    static QStringList noticed(qint64 mark)
    {
        QStringList names;
        for (const QJsonObject &record : reportlog::withFunction(reportlog::since(mark, QStringLiteral("NOTIFY")),
                                                                 QStringLiteral("InteractiveMediator::handleNotification")))
            names << record.value("content").toObject().value("noticename").toString();
        return names;
    }

    InteractiveMediator *mediator = nullptr;
};

} // namespace

TEST_F(InteractiveMediatorFrame, ItsInterestsInOrderAtPriorityZero)
{
    EXPECT_EQ(mediator->getMediatorName(), QStringLiteral("InteractiveMediator"));
    EXPECT_EQ(InteractiveMediator::interestNames(), kInterests);
    // Equal priorities are kept newest first.
    QStringList interests = mediator->getListNotificationInterests().values(0);
    std::reverse(interests.begin(), interests.end());
    EXPECT_EQ(interests, kInterests);
    EXPECT_EQ(mediator->getListNotificationInterests().size(), kInterests.size());
}

TEST_F(InteractiveMediatorFrame, EveryHandledNotificationLeavesOneNoticeRecord)
{
    const qint64 mark = reportlog::mark();
    // Without bodies, as a row that needs one must take it: the rows ignore them. A name the
    // mediator did not declare never reaches it.
    for (const QString &name : kInterests + QStringList{"app_started", "lian_mai_btn_clicked"})
        Facade::getInstance()->sendNotification(name, nullptr);
    EXPECT_EQ(noticed(mark), kInterests);

    // Handed a name of no row directly, it still records it, and does nothing else.
    const qint64 again = reportlog::mark();
    Named stray(QStringLiteral("no_such_row"));
    mediator->handleNotification(&stray);
    EXPECT_EQ(noticed(again), QStringList{"no_such_row"});
}
