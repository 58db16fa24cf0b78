/*
 * Lays out the offer window at fixed coordinates and turns its buttons into signals. The
 * constructor builds the labels, the read-only text box and the button row; the two setters then
 * fill in the version's name and description. The form decides nothing itself: the update button
 * closes it and emits excuteUpdate, while the title bar's close button and the cancel button only
 * emit, so the receiver has to close or hide the form.
 */
#include "needupdatform.h"

#include "updatestyle.h"

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

// force goes to the base as hasCloseButton, so the title bar's button is there exactly when the
// cancel button is not. The last argument makes close() delete the form.
NeedUpdatForm::NeedUpdatForm(bool smart, bool force, const QString &currentVersion, QWidget *parent)
    : UpdateBaseForm(smart, force, parent, true)
{
    QLabel *headline = makeLabel(smart ? tr("For a better class experience, please update!")
                                       : tr("For a better class experience, please download for updating!"),
                                 QPoint(140, 100), 510, m_textFont, updatestyle::TextColour,
                                 Qt::AlignLeft | Qt::AlignVCenter);
    // makeLabel fixes the height at one line of the font, so the wrapped headline needs its own
    // size afterwards.
    headline->setFixedSize(510, 65);
    headline->setWordWrap(true);

    makeLabel(tr("current version:%1").arg(currentVersion), QPoint(140, 170), 510, m_normalFont, updatestyle::Grey,
              Qt::AlignLeft | Qt::AlignVCenter);
    m_pUpdateVersionLabel = makeLabel(tr("update version:"), QPoint(140, 200), 510, m_normalFont, updatestyle::Grey,
                                      Qt::AlignLeft | Qt::AlignVCenter);
    m_pVersionName = makeLabel(QString(), QPoint(210, 200), 440, m_normalFont, updatestyle::Grey,
                               Qt::AlignLeft | Qt::AlignVCenter);
    // Hidden until setVersionName gives it a text and a place.
    m_pVersionName->hide();
    makeLabel(tr("update content:"), QPoint(140, 230), 510, m_normalFont, updatestyle::Grey,
              Qt::AlignLeft | Qt::AlignVCenter);
    m_pDescription = new QPlainTextEdit(this);
    m_pDescription->setFrameShape(QFrame::NoFrame);
    m_pDescription->setReadOnly(true);
    m_pDescription->move(140, 250);
    m_pDescription->setFixedSize(510, 175);
    m_pDescription->setFont(m_normalFont);
    m_pDescription->setPalette(totalcommon::getPalette(updatestyle::Grey));
    m_pDescription->setStyleSheet(QStringLiteral("color:%1;background-color:#F5FEFF;").arg(UiStyle::LightGreyText));
    m_pDescription->verticalScrollBar()->setStyleSheet(UiStyle::ThinScrollBarStyle);

    auto *row = new QWidget(this);
    row->setGeometry(80, 430, 610, 70);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    m_pUpdate = makeButton(smart ? tr("update right now") : tr("download right now"), ButtonColour::Yellow);
    m_pUpdate->setParent(row);
    layout->addWidget(m_pUpdate);
    connect(m_pUpdate, &ClickableLabel::click, this, &NeedUpdatForm::onUpdateClicked);
    // m_pCancel stays null in a forced offer.
    if (!force) {
        layout->addSpacing(10);
        m_pCancel = makeButton(tr("cancel"), ButtonColour::Blue);
        m_pCancel->setParent(row);
        layout->addWidget(m_pCancel);
        connect(m_pCancel, &ClickableLabel::click, this, &NeedUpdatForm::cancelUpdate);
    }
}

void NeedUpdatForm::setVersionName(const QString &name)
{
    m_pVersionName->setText(name);
    // The name starts where the caption ends, measured in the caption's font because a translation
    // changes its width: a caption 95 pixels wide puts the name at x = 140 + 95 = 235.
    m_pVersionName->move(m_pUpdateVersionLabel->x()
                             + QFontMetrics(m_normalFont).horizontalAdvance(m_pUpdateVersionLabel->text()),
                         200);
    m_pVersionName->show();
}

void NeedUpdatForm::setDescription(const QString &description)
{
    m_pDescription->setPlainText(description);
}

void NeedUpdatForm::onCloseBtnClick()
{
    emit exitApp();
}

void NeedUpdatForm::onUpdateClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("NeedUpdatForm::onUpdateClicked"), QStringLiteral("NeedUpdatForm::m_pUpdate BtnClicked ")});
    // Closed before the signal, so the receivers of excuteUpdate start with the offer already off
    // the screen.
    close();
    emit excuteUpdate();
}
