/*
 * Builds a small form with a text, an optional link and two buttons, and reports what happens in
 * it by signals alone. The text editor's empty signal switches the finish button, and a click on
 * it passes the trimmed text and the link to the owner. Showing and hiding the form reports the
 * module as busy or free, and the destructor covers a form that goes away while visible. The owner
 * decides when to hide it.
 */
#include "cnotificationpub.h"

#include <common/cradiusborderplaintextedit.h>
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>

#include <QLabel>

namespace {

constexpr int kTextLimit = 40;
constexpr int kLinkLimit = 1000;

// Makes a new icon at each call, so the four button states do not share one object. Just the
// background and the text colour differ between them.
ButtonIcon *finishIcon(const QString &background, const QString &text, const QColor &colour)
{
    return ButtonIcon::makeIcon(background, 146, 46, QPoint(0, 0), text, QPoint(0, 0), 11, 146, 42, colour, true, false);
}

} // namespace

CNotificationPub::CNotificationPub(QWidget *parent)
    : SmallPopBaseForm(parent, false, false, false, true)
    , m_pContextLabel(new QLabel(this))
    , m_pUrlLabel(new QLabel(this))
    , m_pContextEdit(new CRadiusBorderPlainTextEdit(240, 95, this))
    , m_pUrlEdit(new CRadiusBorderPlainTextEdit(240, 35, this))
    , m_pFinishBtn(new ClickableLabel(this, false))
    , m_pCloseButton(new ClickableLabel(this, false))
{
    setTitle(tr("notification"));
    m_pContextEdit->setObjectName(QStringLiteral("m_pContextEdit"));
    m_pUrlEdit->setObjectName(QStringLiteral("m_pUrlEdit"));
    m_pFinishBtn->setObjectName(QStringLiteral("m_pFinishBtn"));
    m_pCloseButton->setObjectName(QStringLiteral("m_pCloseButton"));
    QFont font(UiStyle::DefaultFontFamily);
    font.setPointSize(14);

    // Must stay ahead of the label calls below, which read this editor's x position.
    m_pContextEdit->move(175, 100);
    m_pContextEdit->setPlaceholderText(tr("max counts is 40"));
    m_pContextEdit->setLimit(kTextLimit);
    // The button follows the editor's own signal, so typing and deleting both keep it up to date
    // without a check here.
    connect(m_pContextEdit, &CRadiusBorderPlainTextEdit::sig_textEmpty, this,
            [this](bool empty) { m_pFinishBtn->setEnabled(!empty); });

    // Puts a caption 5 pixels left of the editor: with the editor at 175 and a width of 80 it
    // lands at x = 90. Right alignment keeps captions of different length close to their fields.
    const auto label = [&](QLabel *target, const QString &text, int y) {
        target->setFont(font);
        target->setFixedSize(80, 30);
        target->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        target->setText(text);
        target->move(m_pContextEdit->frameGeometry().x() - 80 - 5, y);
    };
    label(m_pContextLabel, tr("notification context"), 100);
    label(m_pUrlLabel, tr("jump Url"), 200);

    m_pUrlEdit->move(175, 200);
    m_pUrlEdit->setPlaceholderText(tr("can empty"));
    m_pUrlEdit->setLimit(kLinkLimit);

    const QString finish = tr("finish");
    const QColor ink(207, 98, 0);
    m_pFinishBtn->setIcons(finishIcon(QStringLiteral(":/res/pop_blue_btn_normal.png"), finish, ink),
                           finishIcon(QStringLiteral(":/res/pop_blue_btn_hover.png"), finish, ink),
                           finishIcon(QStringLiteral(":/res/pop_blue_btn_press.png"), finish, ink), nullptr, nullptr,
                           nullptr, finishIcon(QStringLiteral(":/res/pop_blue_btn_disable.png"), finish, QColor(153, 153, 153)));
    // The editor starts empty and has had no change to report yet, so the first state is set by
    // hand.
    m_pFinishBtn->setEnabled(false);
    m_pFinishBtn->move(210, 265);
    connect(m_pFinishBtn, &ClickableLabel::click, this, &CNotificationPub::onFinishClicked);

    m_pCloseButton->setIcons(QStringLiteral(":/res/popup/close_btn.png"), QString(), QString(), QString(), QString(),
                           QString(), QString());
    m_pCloseButton->move(430, 50);
    // Closing only asks: the form stays visible, and the module busy, until the owner hides it.
    connect(m_pCloseButton, &ClickableLabel::click, this, &CNotificationPub::sig_pubDlgHide);
}

// After an ordinary hide the form is no longer visible here, so the busy state is not cleared a
// second time. The signal still arrives because connections last until the QObject base is
// destroyed.
CNotificationPub::~CNotificationPub()
{
    // A dialog deleted while shown gets no hide event of its own: the module would stay busy.
    if (isVisible())
        emit sig_moduleBusy(false);
}

void CNotificationPub::onFinishClicked()
{
    const QString text = m_pContextEdit->toPlainText().trimmed();
    // A second guard beside the disabled button: text made of blanks alone trims to nothing and is
    // not published.
    if (text.isEmpty())
        return;
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("CNotificationPub::onFinishClicked"), QStringLiteral("CNotificationPub::m_pFinishBtn BtnClicked ")});
    // The link goes out untrimmed and may be empty; checking it is left to the receiver.
    emit sig_publishNotification(text, m_pUrlEdit->toPlainText());
}

void CNotificationPub::showEvent(QShowEvent *event)
{
    emit sig_moduleBusy(true);
    SmallPopBaseForm::showEvent(event);
}

void CNotificationPub::hideEvent(QHideEvent *event)
{
    emit sig_moduleBusy(false);
    SmallPopBaseForm::hideEvent(event);
}
