/*
 * Builds the phone-and-password form on the base dialog's panel and turns its clicks into signals.
 * The constructor adds the password field, the links and, for the student client, the
 * automatic-login box, then fills them from the saved ini file. A login runs through doLogin,
 * which checks the fields, hides the dialog and emits checkNamePwd. m_student is fixed at
 * construction and decides whether the box exists, so the methods that touch the box test its
 * pointer first.
 */
#include "kxpasswordlogindialog.h"

#include <common/kxlineedit.h>
#include <common/passwordcipher.h>

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>
#include <corekit/systemutils.h>

#include <QDesktopServices>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QUrl>

// The base constructor runs first and must have made m_pContent and m_pAccount, which the body
// uses without a check.
KXPasswordLoginDialog::KXPasswordLoginDialog(bool unused, QWidget *parent)
    : KXBaseLoginDialog(unused, parent)
    , m_student(DataSingleton::Instance()->clientType() == 1)
{
    m_pAccount->setPlaceholderText(tr("please input account"));

    m_pPassword = makeField(QStringLiteral(":/res/login/input_normal.png"), 7, 60);
    m_pPassword->setObjectName(QStringLiteral("password"));
    m_pPassword->setPlaceholderText(tr("please input password"));
    m_pPassword->setEchoMode(QLineEdit::Password);
    // Keeps input methods from composing text in the password field.
    m_pPassword->setAttribute(Qt::WA_InputMethodEnabled, false);

    // The box and its text share one slot, so a click on either flips the same state. For other
    // clients m_pAutoLogin stays null.
    if (m_student) {
        m_pAutoLogin = new ClickableLabel(m_pContent, true);
        m_pAutoLogin->setObjectName(QStringLiteral("autoLoginBox"));
        m_pAutoLogin->setIcons(QStringLiteral(":/res/login/do_not_save_password.png"), QString(), QString(),
                               QStringLiteral(":/res/login/save_password.png"), QString(), QString(), QString());
        m_pAutoLogin->setSelect(false);
        m_pAutoLogin->move(25, 110);
        connect(m_pAutoLogin, &ClickableLabel::click, this, &KXPasswordLoginDialog::onAutoLoginClick);
        ClickableLabel *autoLogin = makeTextLabel(tr("auto login"), QRect(45, 103, 135, 30),
                                                  Qt::AlignLeft | Qt::AlignVCenter, false);
        autoLogin->setObjectName(QStringLiteral("autoLoginText"));
        connect(autoLogin, &ClickableLabel::click, this, &KXPasswordLoginDialog::onAutoLoginClick);
    }

    ClickableLabel *forget = makeTextLabel(tr("forget password?"), QRect(190, 103, 160, 30),
                                           Qt::AlignLeft | Qt::AlignVCenter, true);
    forget->setObjectName(QStringLiteral("pForgetPassword"));
    connect(forget, &ClickableLabel::click, this, &KXPasswordLoginDialog::onForgetPassword);

    m_pVerificationLogin = makeTextLabel(tr("login by verification"), QRect(26, 185, 250, 40), Qt::AlignCenter, true);
    m_pVerificationLogin->setObjectName(QStringLiteral("m_pVerificationLogin"));
    // The link is made for every client and only hidden for the others, so the pointer is set
    // either way.
    m_pVerificationLogin->setVisible(m_student);
    connect(m_pVerificationLogin, &ClickableLabel::click, this, [this] {
        CoreKit::Instance()->logReport_ACTION({QStringLiteral("KXPasswordLoginDialog::m_pVerificationLogin"),
                                               QStringLiteral("KXPasswordLoginDialog::m_pVerificationLogin BtnClicked ")});
        emit clickUseVerficationButton();
    });

    // Must stay last: it writes to the password field and the box, which are null until the lines
    // above have made them.
    loadSavedAccount();
}

// Both values are trimmed before the test, so a field holding only spaces counts as empty: the tip
// appears, the dialog stays open and no signal goes out.
void KXPasswordLoginDialog::doLogin()
{
    const QString account = m_pAccount->text().trimmed();
    const QString password = m_pPassword->text().trimmed();
    if (account.isEmpty() || password.isEmpty()) {
        showTip(tr("phone number or password can't be empty!"));
        return;
    }
    // Hiding comes before the signal, so a directly connected slot that shows the dialog again is
    // not undone on return.
    hide();
    emit checkNamePwd(account, password);
}

// Returns the raw text, outer spaces included, whereas checkNamePwd carries the trimmed one.
QString KXPasswordLoginDialog::getPassword() const
{
    return m_pPassword->text();
}

void KXPasswordLoginDialog::clearInputs()
{
    m_pAccount->setText(QString());
    m_pPassword->setText(QString());
}

bool KXPasswordLoginDialog::isAutoLoginChecked() const
{
    return m_student && m_pAutoLogin && m_pAutoLogin->getSelect();
}

void KXPasswordLoginDialog::setAutoLoginChecked(bool checked)
{
    if (m_pAutoLogin)
        m_pAutoLogin->setSelect(checked);
}

void KXPasswordLoginDialog::loadSavedAccount()
{
    const QString path = totalcommon::getSavedInfoFilePath();
    if (!m_student || !QFile::exists(path))
        return;
    QSettings saved(path, QSettings::IniFormat);
    // A missing key, or text that is not a number such as "true", converts to 0 and leaves the box
    // unticked. This value is read before beginGroup, since later keys are looked up relative to
    // the group.
    const bool autoLogin = saved.value(QStringLiteral("/AutoLogin/isAutoLogin")).toInt() != 0;
    setAutoLoginChecked(autoLogin);
    if (!autoLogin)
        return;
    const QString key = totalcommon::getSecretKey(totalcommon::SavedInfoKey);
    // The order is that of strings, not numbers: "13" sorts before "9". If two entries end up with
    // the same account name, the later one replaces the earlier.
    QMap<QString, QString> accounts; // sorted by account
    saved.beginGroup(IniKey::AccountPwdGroup);
    for (const QString &name : saved.childKeys()) {
        const QString cipher = saved.value(name).toString();
        if (cipher.isEmpty())
            continue;
        // An entry that does not decipher under the key counts as no saved password.
        const QString password = corekit::aesDecryptFromHex(cipher, key);
        if (password.isEmpty())
            continue;
        const int slash = name.indexOf(QLatin1Char('/'));
        accounts.insert(slash >= 0 ? name.mid(slash + 1) : name, password);
    }
    saved.endGroup();
    // An empty name sorts before all others, so one such entry leaves both fields as they are.
    if (accounts.isEmpty() || accounts.firstKey().isEmpty())
        return;
    m_pAccount->setText(accounts.firstKey());
    m_pPassword->setText(accounts.first());
}

void KXPasswordLoginDialog::onAutoLoginClick()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("KXPasswordLoginDialog::autoLoginClick"),
                                           QStringLiteral("KXPasswordLoginDialog::autoLoginClick BtnClicked ")});
    if (m_pAutoLogin)
        m_pAutoLogin->setSelect(!m_pAutoLogin->getSelect());
}

// The address comes from the server group of the global settings, under a key for the student or
// the teacher client. A missing or empty value gives an invalid QUrl, and the click then does
// nothing but leave its log record.
void KXPasswordLoginDialog::onForgetPassword()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("KXPasswordLoginDialog::onForgetPassword"),
                                           QStringLiteral("KXPasswordLoginDialog::pForgetPassword BtnClicked ")});
    const QString key = m_student ? IniKey::StudentForgetPwd : IniKey::TeacherForgetPwd;
    const QUrl url(CoreKit::Instance()->globalSettings()->value(IniKey::ServerGroup + QLatin1Char('/') + key).toString(),
                   QUrl::StrictMode);
    // Only a web address goes to the browser: the ini file must not start other programs.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty())
        QDesktopServices::openUrl(url);
}
