// The login dialogs as real widgets, driven by key and mouse events: the account's validator,
// the empty-field tips and the tip's restart, the client types' differences, the remembered
// account, the automatic-login box, the label clicks with their records, the resend countdown,
// the close button, and the pictures of both dialogs.
#include "kxpasswordlogindialog.h"
#include "kxverificationcodelogindialog.h"
#include "logintestsupport.h"
#include "loginservice.h"

#include <common/passwordcipher.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/systemutils.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using logintest::click;
using logintest::field;
using logintest::label;
using logintest::type;

// The system browser of the tests: notes each address it is asked to open.
class BrowserStandIn : public QObject
{
    Q_OBJECT

public:
    // Handlers are called by the slot's name, so open() must stay a slot of a Q_OBJECT class. The
    // schemes the dialog should refuse are registered too: if it did open one, the address would
    // land in the list and fail the check instead of reaching the system.
    BrowserStandIn()
    {
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // The handlers are registered for the whole process and point at this object, so they must not
    // outlive it.
    ~BrowserStandIn() override
    {
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The saved accounts and the client type outlive a test, so both are reset before and after each
// one. Type 1 is the student client and 2 the teacher's. A test sets the type before it builds a
// dialog, because the dialog chooses its widgets by it.
class LoginDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loginservice::service(); // the keys of the process, key text 2 among them
        logintest::forgetSavedInfo();
        DataSingleton::Instance()->setClientType(2);
    }
    void TearDown() override
    {
        logintest::forgetSavedInfo();
        DataSingleton::Instance()->setClientType(2);
    }

    // Writes the file the password dialog reads when it is built: the switch under AutoLogin and
    // one entry per account under AccountPwd, with the enciphered password as its value. The
    // settings object is destroyed on return, which writes the values out before a dialog is made.
    static void savePasswords(const QList<QPair<QString, QString>> &accounts, int autoLogin)
    {
        QSettings saved(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat);
        saved.setValue(QStringLiteral("AutoLogin/isAutoLogin"), autoLogin);
        for (const auto &account : accounts)
            saved.setValue(QStringLiteral("AccountPwd/") + account.first, account.second);
    }
    // Enciphers with the key meant for saved passwords, so the dialog can read the result back;
    // one case below uses another key on purpose.
    static QString cipher(const QString &password)
    {
        return corekit::aesEncryptToHex(password, loginservice::savedPasswordKey());
    }
};

} // namespace

TEST_F(LoginDialogs, TheAccountTakesDigitsOnly)
{
    KXPasswordLoginDialog dialog;
    dialog.show(true);
    // Keys that are not digits are dropped one at a time and typing goes on: 1, 3, 8, 0, 0 and 1
    // remain, while the letters, the dash, the space and the plus vanish.
    type(&dialog, QStringLiteral("account"), QStringLiteral("13a8b-0 0+1"));
    EXPECT_EQ(dialog.getAccount(), QStringLiteral("138001"));
    KXVerificationCodeLoginDialog code;
    code.show(true);
    type(&code, QStringLiteral("account"), QStringLiteral("x139y"));
    EXPECT_EQ(code.getAccount(), QStringLiteral("139"));
    EXPECT_EQ(field(&dialog, QStringLiteral("password"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field(&dialog, QStringLiteral("account"))->placeholderText(), QStringLiteral("please input account"));
    EXPECT_EQ(field(&code, QStringLiteral("account"))->placeholderText(), QStringLiteral("please input phone number"));
    EXPECT_EQ(field(&code, QStringLiteral("code"))->placeholderText(), QStringLiteral("please input verification code"));
}

TEST_F(LoginDialogs, EmptyFieldsGiveTipsAndFullOnesTheSignal)
{
    // The second field is trimmed before it is judged. Three spaces count as empty, and " pw "
    // passes and is sent as "pw".
    const struct
    {
        const char *account;
        const char *second;
        bool emitted;
    } cases[] = {
        {"", "secret", false}, {"138", "", false}, {"138", "   ", false}, {"", "", false}, {"138", " pw ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.second);
        KXPasswordLoginDialog password;
        KXVerificationCodeLoginDialog code;
        QSignalSpy names(&password, &KXPasswordLoginDialog::checkNamePwd);
        QSignalSpy codes(&code, &KXVerificationCodeLoginDialog::loginByVerifiCode);
        // Both dialogs get the same input, so one table covers both. The list's type is spelled
        // out because the two addresses have different pointer types.
        for (KXBaseLoginDialog *dialog : std::initializer_list<KXBaseLoginDialog *>{&password, &code}) {
            dialog->show(true);
            type(dialog, QStringLiteral("account"), QLatin1String(c.account));
            type(dialog, dialog == &password ? QStringLiteral("password") : QStringLiteral("code"), QLatin1String(c.second));
        }
        // One dialog is confirmed with the mouse and the other with the keyboard, so each table
        // row checks both ways in.
        click(label(&password, QStringLiteral("login")));
        QTest::keyClick(field(&code, QStringLiteral("code")), Qt::Key_Return); // Enter does the same
        EXPECT_EQ(names.size(), c.emitted ? 1 : 0);
        EXPECT_EQ(codes.size(), c.emitted ? 1 : 0);
        // A dialog hides itself once it has sent its signal; with a tip it stays open for another
        // try.
        EXPECT_EQ(password.isVisible(), !c.emitted);
        EXPECT_EQ(code.isVisible(), !c.emitted);
        if (c.emitted) {
            EXPECT_EQ(names.first(), (QVariantList{QStringLiteral("138"), QStringLiteral("pw")}));
            EXPECT_EQ(codes.first(), (QVariantList{QStringLiteral("138"), QStringLiteral("pw")}));
            EXPECT_EQ(password.getPassword(), QStringLiteral(" pw ")); // as typed
        } else {
            EXPECT_TRUE(password.isTipVisible());
            EXPECT_EQ(password.tipText(), QStringLiteral("phone number or password can't be empty!"));
            EXPECT_EQ(code.tipText(), QStringLiteral("phone number or verification code can't be empty!"));
        }
    }
}

TEST_F(LoginDialogs, ANewTipRestartsItsTime)
{
    KXPasswordLoginDialog dialog;
    dialog.show(true);
    QElapsedTimer clock;
    clock.start();
    dialog.showTip(QStringLiteral("first"));
    // A condition that is never met makes this a plain 2 s pause that keeps the event loop
    // running, so the tip's timer goes on meanwhile.
    testsupport::waitUntil([] { return false; }, 2000);
    dialog.showTip(QStringLiteral("second"));
    // Taken right after the second tip, as the start of its own 3 s. Had the first timer run on,
    // the tip would vanish about 1 s from here, at 3 s on the clock instead of about 5 s.
    const qint64 restarted = clock.elapsed();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !dialog.isTipVisible(); }, 10000));
    // Hiding the tip leaves its text in place, so it can still be read here.
    EXPECT_EQ(dialog.tipText(), QStringLiteral("second"));
    // Hidden about 3 s after the second tip, so well past 3 s after the first (5 % for coarse timers).
    EXPECT_GE(clock.elapsed() - restarted, 2850);
    // The total follows from the 2000 ms pause plus at least 2850 ms, with a little room left.
    EXPECT_GE(clock.elapsed(), 4800);
}

TEST_F(LoginDialogs, TheClientTypesDiffer)
{
    for (int clientType : {1, 2, 3}) {
        SCOPED_TRACE(clientType);
        DataSingleton::Instance()->setClientType(clientType);
        KXPasswordLoginDialog dialog;
        dialog.show(true);
        const bool student = clientType == 1;
        // Outside the student client the automatic-login widgets do not exist at all, whereas the
        // link to the code login exists and is hidden. Code that looks up the box must therefore
        // expect null.
        EXPECT_EQ(label(&dialog, QStringLiteral("autoLoginBox")) != nullptr, student);
        EXPECT_EQ(label(&dialog, QStringLiteral("autoLoginText")) != nullptr, student);
        EXPECT_EQ(label(&dialog, QStringLiteral("m_pVerificationLogin"))->isVisible(), student);
        EXPECT_TRUE(label(&dialog, QStringLiteral("pForgetPassword"))->isVisible());
        // Setting the mark must be harmless without a box: types 2 and 3 ignore it and go on
        // reporting false.
        dialog.setAutoLoginChecked(true);
        EXPECT_EQ(dialog.isAutoLoginChecked(), student);
    }
}

TEST_F(LoginDialogs, TheSavedAccountThatSortsFirstIsFilledIn)
{
    DataSingleton::Instance()->setClientType(1);
    // The first row saves the higher number first and still expects the lower one, so the order of
    // the keys decides and not the order of saving. With the switch at 0 nothing is filled in,
    // even though usable passwords are saved. An entry with an empty password, or one enciphered
    // with another key, is passed over like one that cannot be read.
    const struct
    {
        QList<QPair<QString, QString>> saved;
        int autoLogin;
        const char *account;
        const char *password;
    } cases[] = {
        {{{"13900000002", cipher("second")}, {"13900000001", cipher("first")}}, 1, "13900000001", "first"},
        {{{"13900000002", cipher("second")}, {"13900000001", cipher("first")}}, 0, "", ""},
        // An entry that does not decipher counts as no saved password.
        {{{"13900000001", "00ff00ff"}, {"13900000002", cipher("second")}}, 1, "13900000002", "second"},
        {{{"13900000001", ""}}, 1, "", ""},
        {{{"13900000001", corekit::aesEncryptToHex("first", "ffeeddccbbaa99887766554433221100")}}, 1, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        // Entries of the former case would otherwise stay in the file. The fourth case, for
        // example, saves 13900000001 alone; the 13900000002 left by the third would be filled in
        // where blank fields are expected.
        logintest::forgetSavedInfo();
        savePasswords(c.saved, c.autoLogin);
        // The dialog is never shown here: the saved account is filled in while it is being built.
        KXPasswordLoginDialog dialog;
        EXPECT_EQ(dialog.getAccount(), QLatin1String(c.account));
        EXPECT_EQ(dialog.getPassword(), QLatin1String(c.password));
        // The box follows the saved switch and not the outcome of the search. In the last two
        // cases it is checked although no account could be filled in.
        EXPECT_EQ(dialog.isAutoLoginChecked(), c.autoLogin != 0);
    }
    // The teacher client remembers nothing.
    DataSingleton::Instance()->setClientType(2);
    KXPasswordLoginDialog teacher;
    EXPECT_TRUE(teacher.getAccount().isEmpty());
}

TEST_F(LoginDialogs, TheAutoLoginBoxAndItsTextToggle)
{
    DataSingleton::Instance()->setClientType(1);
    KXPasswordLoginDialog dialog;
    dialog.show(true);
    const qint64 mark = reportlog::mark();
    EXPECT_FALSE(dialog.isAutoLoginChecked());
    click(label(&dialog, QStringLiteral("autoLoginBox")));
    EXPECT_TRUE(dialog.isAutoLoginChecked());
    click(label(&dialog, QStringLiteral("autoLoginBox")));
    EXPECT_FALSE(dialog.isAutoLoginChecked());
    // The text beside the box acts as a second button for it. The clicks go on, off and on again,
    // so the dialog ends checked.
    click(label(&dialog, QStringLiteral("autoLoginText")));
    EXPECT_TRUE(dialog.isAutoLoginChecked());
    // The box and its text write the same record, so three clicks give three equal entries. The
    // part before the bar is the function and the part after it the action's name, whose trailing
    // space belongs to it.
    const QString record = QStringLiteral("KXPasswordLoginDialog::autoLoginClick|KXPasswordLoginDialog::autoLoginClick BtnClicked ");
    EXPECT_EQ(logintest::actionsSince(mark), (QStringList{record, record, record}));
}

TEST_F(LoginDialogs, TheLabelsClicksAndTheirRecords)
{
    // Must exist before the first click on a link, or the address would go to the system's own
    // browser.
    BrowserStandIn browser;
    QSettings *ini = CoreKit::Instance()->globalSettings();
    // The two clients have separate addresses, and they differ in scheme and query, so a mix-up
    // shows in the list of opened addresses; the query must arrive unchanged.
    ini->setValue(QStringLiteral("server/teacher-forget-pwd"), QStringLiteral("https://www.classroom.local/forget?who=teacher"));
    ini->setValue(QStringLiteral("server/student-forget-pwd"), QStringLiteral("http://www.classroom.local/forget"));

    KXPasswordLoginDialog teacher;
    teacher.show(true);
    const qint64 mark = reportlog::mark();
    // This click has to come before the switch to client type 1 below, so that it belongs to the
    // teacher's client and opens the teacher's address.
    click(label(&teacher, QStringLiteral("pForgetPassword")));
    // Both fields are empty, so the login itself only gives a tip; the click is recorded all the
    // same.
    click(label(&teacher, QStringLiteral("login")));
    DataSingleton::Instance()->setClientType(1);
    KXPasswordLoginDialog student;
    student.show(true);
    // The spy is connected before the click it counts, as it notes only what is emitted from then
    // on.
    QSignalSpy toCode(&student, &KXPasswordLoginDialog::clickUseVerficationButton);
    click(label(&student, QStringLiteral("pForgetPassword")));
    click(label(&student, QStringLiteral("m_pVerificationLogin")));
    KXVerificationCodeLoginDialog code;
    code.show(true);
    QSignalSpy toPassword(&code, &KXVerificationCodeLoginDialog::clickUsePasswordButton);
    QSignalSpy send(&code, &KXVerificationCodeLoginDialog::clickSecndMessageButton);
    // The account is still empty, yet the signal is sent: this button does not check the field,
    // and whoever receives the signal has to deal with an empty number.
    click(label(&code, QStringLiteral("m_pSendVerificationCode")));
    type(&code, QStringLiteral("account"), QStringLiteral("139"));
    click(label(&code, QStringLiteral("m_pSendVerificationCode")));
    click(label(&code, QStringLiteral("m_pPasswordLogin")));

    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.classroom.local/forget?who=teacher")),
                                          QUrl(QStringLiteral("http://www.classroom.local/forget"))}));
    EXPECT_EQ(toCode.size(), 1);
    EXPECT_EQ(toPassword.size(), 1);
    ASSERT_EQ(send.size(), 2);
    EXPECT_EQ(send.at(0).first().toString(), QString()); // as typed, also empty
    EXPECT_EQ(send.at(1).first().toString(), QStringLiteral("139"));
    // One mark covers seven clicks across three dialogs, and the records must come in the order of
    // the clicks. The login's record carries the base class's name, since both dialogs share that
    // handler.
    EXPECT_EQ(logintest::actionsSince(mark),
              (QStringList{
                  "KXPasswordLoginDialog::onForgetPassword|KXPasswordLoginDialog::pForgetPassword BtnClicked ",
                  "KXBaseLoginDialog::onLoginClick|KXBaseLoginDialog::LoginBtn BtnClicked ",
                  "KXPasswordLoginDialog::onForgetPassword|KXPasswordLoginDialog::pForgetPassword BtnClicked ",
                  "KXPasswordLoginDialog::m_pVerificationLogin|KXPasswordLoginDialog::m_pVerificationLogin BtnClicked ",
                  "KXVerificationCodeLoginDialog::m_pSendVerificationCode|KXVerificationCodeLoginDialog::m_pSendVerificationCode BtnClicked ",
                  "KXVerificationCodeLoginDialog::m_pSendVerificationCode|KXVerificationCodeLoginDialog::m_pSendVerificationCode BtnClicked ",
                  "KXVerificationCodeLoginDialog::m_pPasswordLogin|KXVerificationCodeLoginDialog::m_pPasswordLogin BtnClicked ",
              }));

    // "forget password?" opens web addresses only.
    browser.opened.clear();
    // The last value has an accepted scheme but no host, so a check of the scheme alone would let
    // it through.
    for (const char *value : {"file:///etc/passwd", "javascript:alert(1)", "ftp://h/x", "", "https://"}) {
        ini->setValue(QStringLiteral("server/student-forget-pwd"), QLatin1String(value));
        // The dialog was built while a valid address was set. It must read the setting at each
        // click: a value remembered from earlier would open that address here.
        click(label(&student, QStringLiteral("pForgetPassword")));
    }
    EXPECT_TRUE(browser.opened.isEmpty());
    // Removing the group drops both addresses with it; these settings are global and would reach
    // later tests.
    ini->remove(QStringLiteral("server"));

    // The links show the pointing hand while the mouse is over them.
    ClickableLabel *link = label(&code, QStringLiteral("m_pPasswordLogin"));
    QEvent enter(QEvent::Enter);
    // The events are sent directly, so the real mouse's position has no part in it. sendEvent()
    // delivers at once and takes no ownership, which is why the events can live on the stack.
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LoginDialogs, TheResendCountdown)
{
    KXVerificationCodeLoginDialog dialog;
    dialog.show(true);
    QElapsedTimer clock;
    clock.start();
    // The button is disabled at once, but its text changes only with the first tick. The count
    // starts at 90, so after one second the text shows 89 and after two it shows 88.
    dialog.startResendCountdown();
    EXPECT_FALSE(dialog.isSendCodeEnabled());
    EXPECT_EQ(dialog.sendCodeText(), QStringLiteral("send code")); // still, during the first second
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.sendCodeText() != QStringLiteral("send code"); }, 5000));
    // The lower limits here and below, 900 ms for one tick and 1800 ms for two, allow for timers
    // that fire slightly early.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(dialog.sendCodeText(), QStringLiteral("resend(89s)"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.sendCodeText() == QStringLiteral("resend(88s)"); }, 5000));
    EXPECT_GE(clock.elapsed(), 1800);
    // A click on the disabled button asks nothing.
    QSignalSpy send(&dialog, &KXVerificationCodeLoginDialog::clickSecndMessageButton);
    click(label(&dialog, QStringLiteral("m_pSendVerificationCode")));
    EXPECT_TRUE(send.isEmpty());
    // Called in the middle of the count: it has to enable the button, restore the text and stop
    // the timer.
    dialog.resetSendCodeButton();
    EXPECT_TRUE(dialog.isSendCodeEnabled());
    EXPECT_EQ(dialog.sendCodeText(), QStringLiteral("send code"));
    // Longer than one tick, so a timer still running would have replaced the text by now.
    testsupport::waitUntil([] { return false; }, 1300);
    EXPECT_EQ(dialog.sendCodeText(), QStringLiteral("send code")); // the timer stopped
}

TEST_F(LoginDialogs, TheCloseButtonCleansUpAndRecords)
{
    KXPasswordLoginDialog dialog;
    dialog.show(true);
    QSignalSpy closed(&dialog, &PopupDialog::sendClose);
    const qint64 mark = reportlog::mark();
    ClickableLabel *close = nullptr;
    // The close button is found by its place among the dialog's direct children. If the layout
    // moves it from (380, 75), nothing matches and the test stops at the null check below.
    for (ClickableLabel *candidate : dialog.findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (candidate->geometry().topLeft() == QPoint(380, 75))
            close = candidate;
    }
    ASSERT_NE(close, nullptr);
    click(close);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(dialog.isVisible());
    const QList<QJsonObject> actions = reportlog::since(mark, QStringLiteral("ACTION"));
    // Exactly one record, so closing must not be noted a second time by the dialog's hiding.
    ASSERT_EQ(actions.size(), 1);
    const QJsonObject content = actions.first().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("function")).toString(), QStringLiteral("KXBaseLoginDialog::onSendClose"));
    EXPECT_EQ(content.value(QStringLiteral("actionname")).toString(), QStringLiteral("sendClose --app_ended_logindialog"));
}

TEST_F(LoginDialogs, Pictures)
{
    DataSingleton::Instance()->setClientType(1);
    KXPasswordLoginDialog password;
    password.show(true);
    type(&password, QStringLiteral("account"), QStringLiteral("13800001001"));
    // The tip hides itself after about 3 s, so the picture has to be taken soon after this call.
    password.showTip(QStringLiteral("phone number or password can't be empty!"));
    // Gives the event loop 300 ms to lay out and paint the dialog before it is saved.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(logintest::saveToGallery(QStringLiteral("tavora-login-password"), &password));

    KXVerificationCodeLoginDialog code;
    code.show(true);
    type(&code, QStringLiteral("account"), QStringLiteral("13900002000"));
    type(&code, QStringLiteral("code"), QStringLiteral("4821"));
    code.startResendCountdown();
    // Waiting for a fixed text makes the picture show the same count on each run, with the button
    // disabled.
    ASSERT_TRUE(testsupport::waitUntil([&] { return code.sendCodeText() == QStringLiteral("resend(88s)"); }, 5000));
    EXPECT_TRUE(logintest::saveToGallery(QStringLiteral("tavora-login-code"), &code));

    // The type changes before the third dialog is built, so this picture shows it without the
    // automatic-login box and the code login's link.
    DataSingleton::Instance()->setClientType(2);
    KXPasswordLoginDialog teacher;
    teacher.show(true);
    type(&teacher, QStringLiteral("account"), QStringLiteral("13800001001"));
    type(&teacher, QStringLiteral("password"), QStringLiteral("secret"));
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(logintest::saveToGallery(QStringLiteral("tavora-login-teacher"), &teacher));
}

#include "tst_logindialogs.moc"
