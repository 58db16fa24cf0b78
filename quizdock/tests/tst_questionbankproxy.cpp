// The question-bank proxy base: what it sends to the page's mediator and the records it owns.
#include <quizdock/iquestionbankproxy.h>

#include <pulsekit/facade.h>
#include <pulsekit/inotification.h>
#include <pulsekit/mediator.h>

#include <wirelink/context.h>

#include <gtest/gtest.h>

namespace {

// A record that counts its destructions.
struct CountedRecord : Context
{
    explicit CountedRecord(int &deaths) : m_deaths(deaths) {}
    ~CountedRecord() override { ++m_deaths; }
    // A reference, so the count lives in the test and can still be read once the record is gone.
    int &m_deaths;
};

class TestProxy : public IQuestionBankProxy
{
public:
    void dealJsJson(QString) override {}
    void getExaminationConfig() override {}
    void getExaminationById(QString) override {}
    void checkExaminationStatus() override {}
    void checkNobookExperimentationStatus() override {}

    // Overwrites both pointers without deleting what they held, so call it only on a fresh proxy
    // or after release(); otherwise the earlier records leak.
    void keep(Context *list, Context *byId)
    {
        m_pCompletedExaminationList = list;
        m_pExaminationById = byId;
    }
};

// Sees what reaches the page's side.
class PageSide : public Mediator
{
public:
    PageSide() : Mediator(QStringLiteral("PageSide")) { appendNotification(QStringLiteral("Send_QuestionBank_RES"), 0); }
    void handleNotification(INotification *notification) override
    {
        // The body is cast unchecked, so it must point to a QString; the text is copied into the
        // list and does not depend on the sender's object afterwards.
        texts.append(*static_cast<QString *>(notification->getBody()));
    }
    QStringList texts;
};

} // namespace

TEST(QuestionBankProxy, IsFoundByItsName)
{
    TestProxy proxy;
    EXPECT_EQ(proxy.getProxyName(), QStringLiteral("QuestionBankProxy"));
}

TEST(QuestionBankProxy, SendsEveryTextToThePageIncludingAnEmptyOne)
{
    PageSide page;
    // The facade is handed the address of a local, so the mediator has to be removed again before
    // this test returns.
    Facade::getInstance()->registerMediator(&page);
    TestProxy proxy;
    proxy.sendJsonToJs(QStringLiteral("{\"type\":\"examinationStart\"}"));
    // Dropping empty texts would leave one entry instead of two and fail the comparison.
    proxy.sendJsonToJs(QString());
    Facade::getInstance()->removeMediator(page.getMediatorName());
    EXPECT_EQ(page.texts, (QStringList{QStringLiteral("{\"type\":\"examinationStart\"}"), QString()}));
}

TEST(QuestionBankProxy, ReleaseDeletesTheKeptRecordsOnce)
{
    // Declared outside the block because the proxy's destructor still changes it as the block
    // ends.
    int deaths = 0;
    {
        TestProxy proxy;
        proxy.keep(new CountedRecord(deaths), new CountedRecord(deaths));
        proxy.release();
        EXPECT_EQ(deaths, 2);
        proxy.release();
        EXPECT_EQ(deaths, 2) << "the second release deleted again";

        // One record and one null: the count goes from 2 to 3 when the proxy is destroyed.
        proxy.keep(new CountedRecord(deaths), nullptr);
    }
    EXPECT_EQ(deaths, 3) << "the destructor releases what is still kept";
}
