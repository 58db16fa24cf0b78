// The start arguments: the start type, the start URL's user type, the single instance and the
// record of the arguments. Refusals show their dialog, answered here.
#include "startupsteps.h"

#include "apptestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <QByteArray>
#include <QJsonDocument>

#include <testsupport/reportlog.h>

#include <gtest/gtest.h>

#include <vector>

using namespace startup;

namespace {

// An argument vector that owns its texts.
class Arguments
{
public:
    // Each text is copied into a QByteArray, so a caller may pass a pointer into a temporary that
    // dies right after the constructor.
    Arguments(std::initializer_list<const char *> texts)
    {
        for (const char *text : texts)
            m_texts.emplace_back(text);
        // The pointers are taken in a second pass, once m_texts has stopped growing, so a later
        // append can't move a text from under them.
        for (QByteArray &text : m_texts)
            m_argv.push_back(text.data());
        // By the convention of main() the vector ends with a null pointer, which argc() leaves out
        // because it counts m_texts: one text gives argc 1 and two entries in m_argv.
        m_argv.push_back(nullptr);
    }
    int argc() const { return int(m_texts.size()); }
    // The pointers lead into m_texts, so they hold only as long as this object; the tests keep it
    // as a named local.
    char **argv() { return m_argv.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char *> m_argv;
};

QByteArray startUrl(const char *query)
{
    return "tavora://" + QByteArray(query).toBase64();
}

// Answers the next confirm box with its button and keeps what it said.
struct Answer
{
    // Set this up before the call that is refused: the dialog opens inside that call. The callback
    // writes through this, so the object has to outlive the dialog.
    explicit Answer(const QString &picture = QString())
    {
        apptest::whenShown("KXConfirmDialog", [this, picture](QWidget *dialog) {
            texts = apptest::labelTexts(dialog);
            // The picture has to be taken before the click, which closes the dialog.
            if (!picture.isEmpty())
                saved = apptest::saveToGallery(picture, dialog);
            // Without a confirm button the dialog is closed anyway, so the refused call can return
            // and the test can reach its checks.
            if (QWidget *confirm = apptest::button(dialog, QStringLiteral("confirm")))
                apptest::click(confirm);
            else
                dialog->close();
        });
    }
    QStringList texts;
    // Stays false when no picture was asked for, and also when the dialog never came up.
    bool saved = false;
};

} // namespace

TEST(StartArguments, TheStartType)
{
    struct Case
    {
        const char *what;
        std::vector<const char *> args;
        int type;
    };
    // Together the rows fix the rule: the scheme counts at any position inside any argument after
    // the first, and its case matters.
    const Case cases[] = {
        {"the program only", {"tavora"}, GlobalEnum::enStartNormal},
        {"other arguments", {"tavora", "--flag", ""}, GlobalEnum::enStartNormal},
        {"a start URL", {"tavora", "tavora://dXNlcl90eXBlPTM="}, GlobalEnum::enStartFromWeb},
        {"the scheme in the middle of an argument", {"tavora", "--url=tavora://x"}, GlobalEnum::enStartFromWeb},
        {"after other arguments", {"tavora", "-a", "tavora://x"}, GlobalEnum::enStartFromWeb},
        {"the scheme with its case", {"tavora", "TAVORA://x"}, GlobalEnum::enStartNormal},
        {"the program's own path is no argument", {"/opt/tavora://bin/tavora"}, GlobalEnum::enStartNormal},
    };
    for (const Case &c : cases) {
        // This vector has no closing null pointer, so getStartType has to stop at argc. The
        // const_cast is on string literals, which may be read but not written.
        std::vector<char *> argv;
        for (const char *arg : c.args)
            argv.push_back(const_cast<char *>(arg));
        EXPECT_EQ(getStartType(int(argv.size()), argv.data()), c.type) << c.what;
    }
    // With no arguments at all the answer is -1 instead of a start type; analysisArguments records
    // that as "startType:unknown error".
    EXPECT_EQ(getStartType(0, nullptr), -1);
}

TEST(StartArguments, TheUserTypeOfTheStartUrl)
{
    struct Case
    {
        const char *what;
        QByteArray argument;
        int userType;
    };
    // The decoded text is split at "&", and a piece counts only as one key with one value. In
    // "user_type=3=4&user_type=2" the first piece has three parts and is skipped, so the result is
    // 2. Without a usable piece the type is 1, but a piece whose value is empty or no number gives
    // 0.
    const Case cases[] = {
        {"Base64", startUrl("live_id=20481&user_type=3"), 3},
        {"a ticket, percent-encoded", "tavora://ticket%3Dt1%26user_type%3D2", 2},
        {"no user_type: a student", startUrl("live_id=20481&nickname=Li"), 1},
        {"user_type without a value is passed over", startUrl("user_type&live_id=1"), 1},
        {"an empty value reads 0", startUrl("user_type="), 0},
        {"not a number reads 0", startUrl("user_type=teacher"), 0},
        {"three pieces are passed over", startUrl("user_type=3=4&user_type=2"), 2},
        {"the first one counts", startUrl("user_type=2&user_type=3"), 2},
        {"nothing to decode", "tavora://", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startUrlUserType(QString::fromLatin1(c.argument)), c.userType) << c.what;
}

TEST(StartArguments, UserTypesAndClients)
{
    struct Case
    {
        int userType;
        int clientType;
        const char *warning; // empty: the start may go on
    };
    // In these rows user type 1 fits client 1 alone, and the other types are turned away by client
    // 1 alone. A 0, which an unreadable user_type gives, is treated as a teacher.
    const Case cases[] = {
        {1, 1, ""},
        {1, 2, "you are a student, and please use the student client!"},
        {1, 3, "you are a student, and please use the student client!"},
        {3, 1, "you are a teacher, and please use the teacher client!"},
        {0, 1, "you are a teacher, and please use the teacher client!"},
        {3, 2, ""},
        {2, 3, ""},
    };
    // An empty and a null QString compare equal, so a row with an empty warning accepts either.
    for (const Case &c : cases)
        EXPECT_EQ(userTypeMismatch(c.userType, c.clientType), QString::fromLatin1(c.warning))
            << c.userType << " in client " << c.clientType;
}

TEST(StartArguments, AStudentsStartUrlInATeacherClientIsRefused)
{
    // The client type lives in a singleton shared by the whole process, so the test sets it and
    // doesn't rely on what ran before.
    DataSingleton::Instance()->setClientType(2);
    const QString teacher = QString::fromLatin1(startUrl("user_type=3&live_id=20481"));
    EXPECT_TRUE(checkAwakeUserType(teacher));
    EXPECT_EQ(DataSingleton::Instance()->getAwakeFromWebUrl(), teacher) << "kept for the login";

    Answer answer;
    // The URL has no user_type, so it reads as 1, a student, and that doesn't fit client 2.
    EXPECT_FALSE(checkAwakeUserType(QString::fromLatin1(startUrl("live_id=20481"))));
    EXPECT_TRUE(answer.texts.contains(QStringLiteral("you are a student, and please use the student client!")))
        << qPrintable(answer.texts.join(QStringLiteral(" | ")));
}

TEST(StartArguments, RefusalsLeaveTheirRecord)
{
    QStringList keys;
    QList<QVariant> values;
    // The two lists are filled in parallel: the key at an index names the value at the same index.
    EXPECT_FALSE(analysisArguments(0, nullptr, keys, values));
    EXPECT_EQ(keys, (QStringList{"function", "result"}));
    EXPECT_EQ(values, (QList<QVariant>{"analysisArguments", "startType:unknown error"}));

    DataSingleton::Instance()->setClientType(2);
    Arguments student({"tavora", startUrl("live_id=1").constData()});
    // The lists still hold the first refusal's record.
    keys.clear();
    values.clear();
    {
        Answer answer;
        EXPECT_FALSE(analysisArguments(student.argc(), student.argv(), keys, values));
    }
    EXPECT_EQ(keys, (QStringList{"function", "starttype", "result"}));
    EXPECT_EQ(values, (QList<QVariant>{"analysisArguments", "enStartFromWeb", "start failed: awake user type is rong"}));
    // The start type is stored even though the start was refused.
    EXPECT_EQ(DataSingleton::Instance()->getAppStartType(), GlobalEnum::enStartFromWeb);
}

TEST(StartArguments, ASecondNormalStartIsRefused)
{
    Arguments normal({"tavora"});
    QStringList keys;
    QList<QVariant> values;
    // The lock stays with this process, so the second call below meets it as another instance
    // would. If an earlier test had taken it, this first call would be refused already, hence the
    // ASSERT.
    ASSERT_TRUE(analysisArguments(normal.argc(), normal.argv(), keys, values)) << "the first start takes the lock";
    // A start that goes on leaves no record, so the lists can be used again below without clearing
    // them.
    EXPECT_TRUE(keys.isEmpty());

    Answer answer(QStringLiteral("tavora-second-start"));
    EXPECT_FALSE(analysisArguments(normal.argc(), normal.argv(), keys, values));
    EXPECT_TRUE(answer.texts.contains(QStringLiteral("the app has been started,please close and retry")));
    EXPECT_TRUE(answer.saved);
    EXPECT_EQ(keys, (QStringList{"function", "starttype", "result"}));
    EXPECT_EQ(values, (QList<QVariant>{"analysisArguments", "enStartNormal", "start failed: tavora already exist"}));
}

TEST(StartArguments, TheArgumentsRecordShowsNoLoginData)
{
    // Keys stay readable and each value becomes "***". A piece without "=" is kept as it is, and
    // the cut is at the first "=", so "a=b=c" turns into "a=***".
    EXPECT_EQ(startUrlKeys(QString::fromLatin1(startUrl("user_type=3&ticket=s3cr3t&flag&a=b=c"))),
              QStringLiteral("tavora://user_type=***&ticket=***&flag&a=***"));
    EXPECT_EQ(startUrlKeys(QStringLiteral("tavora://ticket%3Ds3cr3t%26live_id%3D7")),
              QStringLiteral("tavora://ticket=***&live_id=***"));

    const QByteArray url = startUrl("user_type=3&ticket=s3cr3t");
    Arguments args({"/opt/tavora/tavora", "--flag", "", url.constData()});
    // The mark is set before the call, so that only records written after it are read back.
    qint64 mark = reportlog::mark();
    logArguments(args.argc(), args.argv());
    QList<QJsonObject> records = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                                         QStringLiteral("logArguments"));
    ASSERT_EQ(records.size(), 1);
    const QJsonObject content = records.first().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("arg0")).toString(), QStringLiteral("/opt/tavora/tavora"));
    EXPECT_EQ(content.value(QStringLiteral("arg1")).toString(), QStringLiteral("--flag"));
    // A missing key would read as an empty string too, so its presence is checked as well.
    EXPECT_TRUE(content.contains(QStringLiteral("arg2")) && content.value(QStringLiteral("arg2")).toString().isEmpty());
    EXPECT_EQ(content.value(QStringLiteral("arg3")).toString(), QStringLiteral("tavora://user_type=***&ticket=***"));
    EXPECT_FALSE(QJsonDocument(records.first()).toJson().contains("s3cr3t"));
    EXPECT_FALSE(QJsonDocument(records.first()).toJson().contains(url.mid(9))) << "the encoded login data was logged";

    // With nothing but the program's name there is nothing to record.
    Arguments programOnly({"tavora"});
    mark = reportlog::mark();
    logArguments(programOnly.argc(), programOnly.argv());
    EXPECT_TRUE(reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), QStringLiteral("logArguments"))
                    .isEmpty());
}
