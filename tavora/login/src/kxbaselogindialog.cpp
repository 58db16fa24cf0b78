/*
 * Builds the frame of a login dialog: background, logo, version, account field, login button and a
 * tip that hides itself. Fields and text labels made by the helpers become children of m_pContent,
 * which must therefore exist before makeField or makeTextLabel is called. The login button and the
 * Return key in a field both end in doLogin. showTip and the single-shot timer share the one tip
 * label, so a new message replaces the old one.
 */
#include "kxbaselogindialog.h"

#include <common/housekeeping.h>
#include <common/kxlineedit.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>

namespace {

constexpr int TipMs = 3000;
const QColor FieldText(37, 71, 92);
constexpr int FieldPixelSize = 14;
const QPoint FieldEditAt(22, 3);

} // namespace

KXBaseLoginDialog::KXBaseLoginDialog(bool /*unused*/, QWidget *parent)
    : PopupDialog(true, false, nullptr, parent, false)
    , m_version(totalcommon::getProductVersion())
{
    setFixedSize(490, 480);
    drawCloseButton(QStringLiteral(":/res/login/login_close.png"), 380, 75);
    connect(this, &PopupDialog::sendClose, this, &KXBaseLoginDialog::onSendClose);

    m_pContent = new QWidget(this);
    m_pContent->setObjectName(QStringLiteral("content"));
    // Positions of the children count from this corner: the account field at (7, 0) appears at
    // (87, 200) in the dialog. The area reaches below the dialog's 480 pixels, so only its upper
    // 280 can be seen.
    m_pContent->setGeometry(80, 200, 350, 490);

    // The validator matches the whole text, so only digits are accepted. An empty text counts as
    // unfinished, not as invalid, and the field can still be cleared.
    m_pDigits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), this);
    m_pAccount = makeField(QStringLiteral(":/res/login/input_normal.png"), 7, 0);
    m_pAccount->setObjectName(QStringLiteral("account"));
    m_pAccount->setValidator(m_pDigits);

    m_pLoginBtn = new ClickableLabel(m_pContent, false);
    m_pLoginBtn->setObjectName(QStringLiteral("login"));
    ClickableLabel::IconPaths paths;
    paths.normal = QStringLiteral(":/res/login/login_button_normal.png");
    paths.hover = QStringLiteral(":/res/login/login_button_hover.png");
    paths.pressed = QStringLiteral(":/res/login/login_button_press.png");
    m_pLoginBtn->setTextIconsAndBackGround(paths, {0, 0, 286, 46}, {tr("login"), QPoint(0, 0), 12, 286, 42, QColor(207, 98, 0)},
                                           QString(), nullptr, Qt::AlignHCenter);
    m_pLoginBtn->setGeometry(7, 135, 286, 46);
    connect(m_pLoginBtn, &ClickableLabel::click, this, &KXBaseLoginDialog::onLoginClick);

    // A child of the dialog and not of m_pContent, so its geometry is in dialog coordinates and it
    // lies over the content.
    m_pTip = new ClickableLabel(this, false);
    m_pTip->setObjectName(QStringLiteral("tip"));
    m_pTip->setGeometry(77, 226, 301, 51);
    m_pTip->setAlignment(Qt::AlignCenter);
    m_pTip->setWordWrap(true);
    m_pTip->setStyleSheet(QStringLiteral("border-image:url(:/res/login/tip_bg.png);color:#FFFFFF;font-size:13px;"));
    m_pTip->hide();
    // One shot for each message; showTip starts the timer again.
    m_tipTimer.setSingleShot(true);
    connect(&m_tipTimer, &QTimer::timeout, this, [this] {
        m_pTip->hide();
        m_tipTimer.stop();
    });
}

KXBaseLoginDialog::~KXBaseLoginDialog() = default;

// Makes an input field inside m_pContent, which owns it. Every field made here sends its Return
// key to doLogin, so a further field needs no connection of its own for that.
KXLineEdit *KXBaseLoginDialog::makeField(const QString &picture, int x, int y)
{
    auto *field = new KXLineEdit(picture, m_pContent, FieldText, FieldPixelSize, FieldEditAt);
    field->move(x, y);
    // The picture is the field's ground: the line edit inside lets it show through.
    QPalette ground = field->palette();
    ground.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(ground);
    connect(field, &KXLineEdit::returnPressed, this, &KXBaseLoginDialog::doLogin);
    return field;
}

// Makes a white text label with a fixed place in m_pContent; the geometry is given by the caller
// and does not follow the text. The hand cursor is optional, for labels meant to be clicked.
ClickableLabel *KXBaseLoginDialog::makeTextLabel(const QString &text, const QRect &geometry, Qt::Alignment alignment,
                                                 bool pointingHand)
{
    auto *label = new ClickableLabel(m_pContent, false);
    label->setGeometry(geometry);
    label->setFont(totalcommon::getFont(12, QFont::Normal));
    label->setStyleSheet(QStringLiteral("color:#FFFFFF;"));
    label->setAlignment(alignment);
    label->setText(text);
    if (pointingHand) {
        // The label is also the context of the connection, so the handler goes away with the label
        // it captures.
        connect(label, &ClickableLabel::enter, label, [label] { label->setCursor(Qt::PointingHandCursor); });
        connect(label, &ClickableLabel::leaved, label, [label] { label->setCursor(Qt::ArrowCursor); });
    }
    return label;
}

void KXBaseLoginDialog::show(bool center)
{
    PopupDialog::show(center);
    CoreKit::Instance()->logReport({QStringLiteral("function")}, {QStringLiteral("KXBaseLoginDialog::show")},
                                   QStringLiteral("FLAG"));
}

void KXBaseLoginDialog::doLogin()
{
}

QString KXBaseLoginDialog::getAccount() const
{
    return m_pAccount->text();
}

// Raised each time, because widgets added later would otherwise cover the tip. Starting a running
// timer begins its time anew: a second message after 2 seconds stays for its full 3 seconds.
void KXBaseLoginDialog::showTip(const QString &text)
{
    m_pTip->setText(text);
    m_pTip->show();
    m_pTip->raise();
    m_tipTimer.start(TipMs);
}

// The text is not cleared when the tip hides, so this gives the last message even after it has
// gone; isTipVisible tells whether it is on screen.
QString KXBaseLoginDialog::tipText() const
{
    return m_pTip->text();
}

bool KXBaseLoginDialog::isTipVisible() const
{
    // Qt counts a widget as visible only when its parents are too, so this is false while the
    // dialog itself is hidden.
    return m_pTip->isVisible();
}

// Only the mouse path is logged here; the Return key goes straight to doLogin.
void KXBaseLoginDialog::onLoginClick()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("KXBaseLoginDialog::onLoginClick"), QStringLiteral("KXBaseLoginDialog::LoginBtn BtnClicked ")});
    doLogin();
}

void KXBaseLoginDialog::onSendClose()
{
    // Reported before the upload call below, so the closing entry has been handed over by the time
    // that call starts.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("actionname")},
                                   {QStringLiteral("KXBaseLoginDialog::onSendClose"),
                                    QStringLiteral("sendClose --app_ended_logindialog")},
                                   QStringLiteral("ACTION"));
    corekit::uploadLogsAndCleanCrashes();
}

void KXBaseLoginDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // The background goes first, because the logo and the texts are painted over it.
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/login/login_background.png")));
    painter.drawPixmap(210, 110, QPixmap(QStringLiteral(":/res/login/logo.png")));
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(234, 249, 254));
    // The version was read once in the constructor. The position is the start of the text's
    // baseline, not its top left corner.
    painter.drawText(325, 175, QStringLiteral("v") + m_version);
    if (!m_title.isEmpty()) {
        // The same font object is enlarged for the title, so it must be set on the painter again:
        // the painter holds a copy of the 12 pixel one.
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(260, 60, m_title);
    }
}
