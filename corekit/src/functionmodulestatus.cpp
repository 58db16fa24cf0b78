// The table of in-class interactive modules in operation.
#include <corekit/functionmodulestatus.h>

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <QCoreApplication>

// Keeps for each module whether it is in operation and answers questions about one module, a fixed
// group or the whole table. updateStatus() writes an entry, the queries only read, and
// clearAllStatus() drops the entries. A module without an entry counts as not in operation. The
// display names sit in a static table that all instances share and that initModuleNameHash() fills
// once.
QHash<FunctionModuleStatus::FuncModuleName, QString> FunctionModuleStatus::m_oModuleNames;

FunctionModuleStatus::FunctionModuleStatus(QObject *parent)
    : QObject(parent)
{
}

void FunctionModuleStatus::updateStatus(FuncModuleName name, bool inOperation)
{
    CoreKit::Instance()->logReport(
        {ReportKey::Function, ReportKey::ActionName, QStringLiteral("moduleType"), QStringLiteral("bOperating")},
        {QStringLiteral("FunctionModuleStatus::updateStatus"), QStringLiteral("updateModuleStatus"),
         convertModuleName(name), inOperation},
        ReportCategory::Action);
    // A later call replaces the entry. A stopped module stays in the table as false, so the loops
    // below must test the value and not mere presence.
    m_status.insert(name, inOperation);
}

bool FunctionModuleStatus::isSomeModuleInOpring(FuncModuleName name) const
{
    return m_status.value(name, false);
}

bool FunctionModuleStatus::isInteractiveModuleInOpring() const
{
    // Modules outside the list do not count: with only GroupPk running the answer is false.
    for (FuncModuleName name : getInteractiveModules()) {
        if (isSomeModuleInOpring(name))
            return true;
    }
    return false;
}

bool FunctionModuleStatus::isQuestionBankPushing() const
{
    for (FuncModuleName name : getQuestionBankPushingModules()) {
        if (isSomeModuleInOpring(name))
            return true;
    }
    return false;
}

bool FunctionModuleStatus::isStillInOpringExceptSomeModules(const QSet<FuncModuleName> &except) const
{
    for (auto it = m_status.cbegin(); it != m_status.cend(); ++it) {
        // With Timer and LuckyDraw running, excepting Timer gives true because of LuckyDraw;
        // excepting both gives false.
        if (it.value() && !except.contains(it.key()))
            return true;
    }
    return false;
}

bool FunctionModuleStatus::isAllNotInOpring() const
{
    // An empty table gives true as well, as after clearAllStatus().
    for (auto it = m_status.cbegin(); it != m_status.cend(); ++it) {
        if (it.value())
            return false;
    }
    return true;
}

QStringList FunctionModuleStatus::getAllInOperatingModules()
{
    // Has to come before the conversions: with an empty name table each name would be empty and be
    // skipped below.
    initModuleNameHash();
    QStringList names;
    for (auto it = m_status.cbegin(); it != m_status.cend(); ++it) {
        if (!it.value())
            continue;
        const QString name = convertModuleName(it.key());
        // A running module without a name is left out, so the list can be shorter than the number
        // of running modules.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

void FunctionModuleStatus::clearAllStatus()
{
    m_status.clear();
}

QString FunctionModuleStatus::convertModuleName(FuncModuleName name) const
{
    return m_oModuleNames.value(name);
}

void FunctionModuleStatus::initModuleNameHash()
{
    // The texts are stored as tr() gives them on the first fill; a translator installed later does
    // not change them.
    if (!m_oModuleNames.isEmpty())
        return;
    m_oModuleNames = {
        {Timer, tr("Timer")},
        {RaceAnswer, tr("RaceAnswer")},
        {AnswerQuestion, tr("AnswerQuestion")},
        {PhoneticQuestion, tr("PhoneticQuestion")},
        {ReadingQuestion, tr("ReadingQuestion")},
        {Announcement, tr("Announcement")},
        {EveryReward, tr("EveryReward")},
        {LuckyDraw, tr("LuckyDraw")},
        {Lianmai, tr("Lianmai")},
        {QuickSurvey, tr("QuickSurvey")},
        {PraiseList, tr("PraiseList")},
        {QuestionnaireSurvey, tr("QuestionnaireSurvey")},
        {OpenPhoneticQues, tr("OpenPhoneticQues")},
        {PushingCoursewareQuestionInNormal, tr("PushingCoursewareQuestionInNormal")},
        {PushingCoursewareQuestionInGreenScreen, tr("PushingCoursewareQuestionInGreenScreen")},
        {QuestionBankShow, tr("QuestionBankShow")},
        {PushingQuestion, tr("PushingQuestion")},
        {PushingNoBook, tr("PushingNoBook")},
        {PushingInterPptQuestionStatic, tr("PushingInterPptQuestionStatic")},
        {GroupPk, tr("GroupPk")},
    };
}

QList<FunctionModuleStatus::FuncModuleName> FunctionModuleStatus::getInteractiveModules()
{
    // A new module counts as interactive only once it is added here; an entry in the name table
    // alone does not do that.
    return {Timer, RaceAnswer, AnswerQuestion, PhoneticQuestion, ReadingQuestion, Announcement,
            EveryReward, LuckyDraw, Lianmai, OpenPhoneticQues, PushingCoursewareQuestionInNormal,
            PushingCoursewareQuestionInGreenScreen, QuickSurvey, PraiseList, QuestionnaireSurvey};
}

QList<FunctionModuleStatus::FuncModuleName> FunctionModuleStatus::getQuestionBankPushingModules()
{
    return {PushingQuestion, PushingNoBook};
}
