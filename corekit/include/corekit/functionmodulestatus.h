// The table of in-class interactive modules in operation, asked before an interaction starts or the class ends.
#pragma once

#include <corekit/corekit_global.h>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

// GUI thread only. The one table of the process is DataSingleton's member.
class COREKIT_EXPORT FunctionModuleStatus : public QObject
{
    Q_OBJECT

public:
    enum FuncModuleName {
        Timer = 1,
        RaceAnswer = 2,
        AnswerQuestion = 3,
        PhoneticQuestion = 4,
        ReadingQuestion = 5,
        Announcement = 6,
        EveryReward = 7,
        LuckyDraw = 8,
        Lianmai = 9,
        QuickSurvey = 10,
        PraiseList = 11,
        QuestionnaireSurvey = 12,
        OpenPhoneticQues = 13,
        PushingCoursewareQuestionInNormal = 14,
        PushingCoursewareQuestionInGreenScreen = 15,
        QuestionBankShow = 16,
        PushingQuestion = 17,
        PushingNoBook = 18,
        PushingInterPptQuestionStatic = 19,
        GroupPk = 20,
    };

    explicit FunctionModuleStatus(QObject *parent = nullptr);

    // Writes one ACTION report, then sets the module's entry.
    void updateStatus(FuncModuleName name, bool inOperation);
    bool isSomeModuleInOpring(FuncModuleName name) const;
    // Any of the modules 1 to 15.
    bool isInteractiveModuleInOpring() const;
    // Module 17 or 18.
    bool isQuestionBankPushing() const;
    bool isStillInOpringExceptSomeModules(const QSet<FuncModuleName> &except) const;
    bool isAllNotInOpring() const;
    // Display names of the modules in operation, in the table's order; fills the name table.
    QStringList getAllInOperatingModules();
    void clearAllStatus();
    // Empty until the name table has been filled.
    QString convertModuleName(FuncModuleName name) const;

private:
    static void initModuleNameHash();
    static QList<FuncModuleName> getInteractiveModules();
    static QList<FuncModuleName> getQuestionBankPushingModules();

    QHash<FuncModuleName, bool> m_status;

    static QHash<FuncModuleName, QString> m_oModuleNames;
};
