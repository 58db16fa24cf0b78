// The interaction controller's frame: its interests with their rows, and the dispatch.
#include "interactivemediator.h"

#include "interactiveinterests.h"
#include "interactiveproxy.h"

#include <app/appnotifications.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <interactive/interactivenotifications.h>
#include <login/loginnotifications.h>
#include <ppt/pptnotifications.h>

#include <corekit/corekit.h>

#include <pulsekit/facade.h>

#include <QHash>

const QVector<InteractiveMediator::Route> &InteractiveMediator::routingTable()
{
    using namespace notify;
    // The family that fills a row stands beside it while the row is null.
    static const QVector<Route> table{
        {LiveStatusChanged::name, &InteractiveMediator::onLiveStatusChanged},
        {EnterLiveroom::name, nullptr},              // raise hands (countdowns), then the phonetic questions
        {LeaveLiveroom::name, &InteractiveMediator::onLeaveLiveroom},
        {UserStageDown::name, nullptr},              // answer races
        {UserStageUp::name, nullptr},                // answer races
        {CountDwonRestore::name, nullptr},           // countdowns (the body is the mediator's to delete)
        {CountDownStart::name, nullptr},             // countdowns
        {CountDownEnd::name, nullptr},               // countdowns
        {VoteQueryRes::name, nullptr},               // votes
        {VoteQueryResOvs::name, nullptr},            // votes
        {QueryContestRes::name, nullptr},            // answer races
        {SubmitContestBroadcast::name, nullptr},     // answer races
        {CountdownSettingDlgClicked::name, nullptr}, // countdowns
        {ReadingQuestionReleaseDlgOpen::name, nullptr}, // reading questions
        {AbcdSettingDlgClicked::name, nullptr},      // votes
        {AnswerSettingDlgClicked::name, nullptr},    // answer races
        {VoteStartBraodcast::name, nullptr},         // votes
        {VoteStartNewBraodcast::name, nullptr},      // votes
        {VoteClearVoteDlg::name, nullptr},           // votes
        {OpenContestBroadcast::name, nullptr},       // answer races
        {CloseContestBraodcast::name, nullptr},      // answer races
        {PhoneticQuestion::name, nullptr},           // phonetic questions
        {VoiceReadQueryRes::name, nullptr},          // phonetic questions
        {VoteGroupCompeteQueryRes::name, nullptr},   // votes
        {VoteReadSentenceQueryRes::name, nullptr},   // reading questions
        {LuckyDrawDlgShow::name, nullptr},           // lucky draws
        {GetRemainLotteryCount::name, nullptr},      // lucky draws
        {LotteryResult::name, nullptr},              // lucky draws
        {QuickSurveyStart::name, nullptr},           // votes (the quick survey)
        {PraiselistShow::name, nullptr},             // web pages
        {PraiselistClose::name, nullptr},            // web pages
        {SubjectivePhoneticStart::name, nullptr},    // phonetic questions
        {SubjectivePhoneticStop::name, nullptr},     // phonetic questions
        {SubjectivePhoneticQuery::name, nullptr},    // phonetic questions
        {SetGroupPkVisible::name, nullptr},          // web pages
    };
    return table;
}

QStringList InteractiveMediator::interestNames()
{
    QStringList names;
    for (const Route &route : routingTable())
        names << QString::fromLatin1(route.name);
    return names;
}

InteractiveMediator::InteractiveMediator()
    : QObject(nullptr)
    , Mediator(QStringLiteral("InteractiveMediator"))
{
    for (const QString &name : interestNames())
        appendNotification(name, 0);
    m_pProxy = dynamic_cast<InteractiveProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("InteractiveProxy")));
    // The lucky draw's failure signal and the web pages' forwarder are connected here by their families.
}

// The dialogs die with their Qt parent, the main window; the reading questions' family drops its
// two here.
InteractiveMediator::~InteractiveMediator() = default;

void InteractiveMediator::handleNotification(INotification *notification)
{
    if (!notification)
        return;
    const QString name = notification->getName();
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("InteractiveMediator::handleNotification"), name});
    static const QHash<QString, Row> rows = [] {
        QHash<QString, Row> byName;
        for (const Route &route : routingTable())
            byName.insert(QString::fromLatin1(route.name), route.row);
        return byName;
    }();
    if (const Row row = rows.value(name))
        (this->*row)(notification);
}
