/*
 * Lets the teacher set up a vote and sends the setting out by sig_startVote. Option buttons,
 * m_nCounts and m_setCorrect have to agree: the add and minus slots change the buttons and the
 * count together, then layoutOptions places everything anew. Clicks on options and mode changes go
 * into m_setCorrect, which showMarks copies to the buttons. Signals and the nested confirmation
 * loop can end in the dialog's deletion, so the start and close slots watch it through a QPointer
 * before they touch it again.
 */
#include "abcdopenclasssettingdialog.h"

#include "votebuttons.h"
#include "voterules.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/totalcommon.h>

#include <QButtonGroup>
#include <QDateTime>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>

namespace {

// Logs a click in one wording for the buttons here: the function's name, then the button's name
// put in place of %1.
void report(const char *function, const char *button)
{
    CoreKit::Instance()->logReport_ACTION(
        {QString::fromLatin1(function), QStringLiteral("ABCDOpenClassSettingDialog::%1 BtnClicked ").arg(QLatin1String(button))});
}

ClickableLabel *pictureButton(QWidget *parent, const QString &picture, const char *name)
{
    auto *button = new ClickableLabel(parent, false);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcons(picture, QString(), QString(), QString(), QString(), QString(), QString());
    return button;
}

QRadioButton *modeRadio(QWidget *parent, const QString &text, const char *name, QPoint at)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(10);
    radio->setFont(font);
    radio->setStyleSheet(QStringLiteral("QRadioButton { color: white; spacing: 3px; }"
                                        "QRadioButton::indicator { width: 14px; height: 14px; }"
                                        "QRadioButton::indicator:unchecked { image: url(:/res/radio_unselected.png); }"
                                        "QRadioButton::indicator:checked { image: url(:/res/radio_selected.png); }"));
    // Without focus the radios take no keys, so the arrow keys cannot switch the mode.
    radio->setFocusPolicy(Qt::NoFocus);
    // Comes after the font and the style sheet, since both decide how much room the text and the
    // indicator need.
    radio->adjustSize();
    radio->move(at);
    return radio;
}

} // namespace

ABCDOpenClassSettingDialog::ABCDOpenClassSettingDialog(QWidget *parent)
    : BaseMoveDialog(parent, true)
    , m_pSingleRadio(modeRadio(this, tr("single"), "m_pSingleRadio", QPoint(30, 20)))
    , m_pMultiRadio(modeRadio(this, tr("multi"), "m_pMultiRadio", QPoint(80, 20)))
    , m_pModeGroup(new QButtonGroup(this))
    , m_pStartBtn(votebuttons::blueButton(this, tr("beginvote"), QStringLiteral("m_pStartBtn")))
    , m_pCloseBtn(pictureButton(this, QStringLiteral(":/res/guanbi.png"), "m_pCloseBtn"))
    , m_pAddBtn(pictureButton(this, QStringLiteral(":/res/popup/add.png"), "m_pAddBtn"))
    , m_pMinusBtn(pictureButton(this, QStringLiteral(":/res/popup/minus.png"), "m_pMinusBtn"))
{
    // Qt::Dialog makes this a window of its own although it has a parent.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Where the picture drawn in paintEvent is transparent, whatever lies behind the window shows
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(368, 248);

    m_pModeGroup->setExclusive(true);
    // The ids 0 and 1 are what slot_buttonClicked receives.
    m_pModeGroup->addButton(m_pSingleRadio, 0);
    m_pModeGroup->addButton(m_pMultiRadio, 1);
    // Setting the radio from code emits no idClicked, so slot_buttonClicked does not run;
    // m_bSingle already starts as true to match.
    m_pSingleRadio->setChecked(true);
    connect(m_pModeGroup, &QButtonGroup::idClicked, this, &ABCDOpenClassSettingDialog::slot_buttonClicked);

    m_pCloseBtn->move(340, 0);
    m_pStartBtn->move(100, 180);
    connect(m_pStartBtn, &ClickableLabel::click, this, &ABCDOpenClassSettingDialog::slot_startBtnClicked);
    connect(m_pCloseBtn, &ClickableLabel::click, this, &ABCDOpenClassSettingDialog::slot_closeBtnClicked);
    connect(m_pAddBtn, &ClickableLabel::click, this, &ABCDOpenClassSettingDialog::slot_addBtnClicked);
    connect(m_pMinusBtn, &ClickableLabel::click, this, &ABCDOpenClassSettingDialog::slot_minusBtnClicked);

    // appendOption leaves m_nCounts alone, so the loop's bound stands still and the buttons end up
    // equal to it.
    for (int i = 0; i < m_nCounts; ++i)
        appendOption();
    layoutOptions();
}

void ABCDOpenClassSettingDialog::showAndReset()
{
    // For a hidden dialog this runs showEvent, and so sig_moduleInOperation, before the marks are
    // cleared.
    show();
    m_setCorrect.clear();
    showMarks();
}

void ABCDOpenClassSettingDialog::appendOption()
{
    // The size before the append is the new button's index: with four buttons, 0 to 3, the new one
    // gets 4.
    ClickableLabel *button = votebuttons::optionButton(this, m_listBtns.size(), true);
    connect(button, &ClickableLabel::click, this, &ABCDOpenClassSettingDialog::slot_seletcBtnClicked);
    button->show();
    m_listBtns.append(button);
}

void ABCDOpenClassSettingDialog::layoutOptions()
{
    // Positions depend on the option count as well as the index, so a changed count moves the old
    // buttons too. m_nCounts must be up to date by now.
    for (int i = 0; i < m_listBtns.size(); ++i)
        m_listBtns[i]->move(voterules::settingOptionPos(m_nCounts, i));
    const int y = voterules::settingStepButtonsY(m_nCounts);
    m_pMinusBtn->move(20, y);
    m_pAddBtn->move(320, y);
    m_pMinusBtn->setVisible(voterules::settingShowsMinus(m_nCounts));
    m_pAddBtn->setVisible(voterules::settingShowsAdd(m_nCounts));
    // Above the option buttons, whose transparent margins reach into them.
    m_pMinusBtn->raise();
    m_pAddBtn->raise();
    m_pStartBtn->raise();
}

void ABCDOpenClassSettingDialog::showMarks()
{
    for (int i = 0; i < m_listBtns.size(); ++i)
        m_listBtns[i]->setSelect(m_setCorrect.contains(i));
}

void ABCDOpenClassSettingDialog::slot_seletcBtnClicked()
{
    // The sender's place in the list is the option's index; -1 means that the call did not come
    // from an option button.
    const int index = m_listBtns.indexOf(qobject_cast<ClickableLabel *>(sender()));
    if (index < 0)
        return;
    m_setCorrect = voterules::toggled(m_setCorrect, index, m_bSingle);
    showMarks();
}

// idClicked also comes for a click on the radio already chosen, so clicking single choice again
// clears the marks as well.
void ABCDOpenClassSettingDialog::slot_buttonClicked(int id)
{
    m_bSingle = id == 0;
    if (m_bSingle) {
        m_setCorrect.clear();
        showMarks();
    }
}

void ABCDOpenClassSettingDialog::slot_addBtnClicked()
{
    report("ABCDOpenClassSettingDialog::slot_addBtnClicked", "m_pAddBtn");
    if (m_nCounts >= voterules::MaxOptions)
        return;
    // Button first, then count, then layout: layoutOptions needs the new button in the list and
    // the raised count to place the row.
    appendOption();
    ++m_nCounts;
    layoutOptions();
}

void ABCDOpenClassSettingDialog::slot_minusBtnClicked()
{
    report("ABCDOpenClassSettingDialog::slot_minusBtnClicked", "m_pMinusBtn");
    // Going from 5 options to 4 drops the mark of index 4. Left in the set, it would go out with
    // sig_startVote as a correct option that has no button.
    m_setCorrect.remove(m_nCounts - 1);
    if (m_nCounts > voterules::MinOptions) {
        ClickableLabel *last = m_listBtns.takeLast();
        last->disconnect(this);
        delete last;
        --m_nCounts;
    }
    showMarks();
    layoutOptions();
}

// Runs the question in a nested event loop and turns its result into yes or no. After exec it
// reads no member, because this dialog may be gone by then.
bool ABCDOpenClassSettingDialog::confirmPoll()
{
    // The QPointer turns null when the confirmation deletes itself, which tells the two endings
    // apart below. The result is kept in a local for the same reason.
    QPointer<KXConfirmDialog> dialog =
        new KXConfirmDialog(parentWidget(), tr("tips"), tr("unselected anything, are you sure?"),
                            KXConfirmDialog::OkCancelButton, true, KXConfirmDialog::tr("confirm"),
                            KXConfirmDialog::tr("cancel"), true, nullptr);
    const int result = dialog->exec();
    // Closed by a button it deletes itself; an exec ended otherwise leaves it to us.
    if (dialog)
        dialog->deleteLater();
    return result == PopupDialog::Ok;
}

void ABCDOpenClassSettingDialog::slot_startBtnClicked()
{
    report("ABCDOpenClassSettingDialog::slot_startBtnClicked", "m_pStartBtn");
    if (m_setCorrect.isEmpty()) {
        // The confirmation waits in a nested loop, during which the owner may drop this dialog.
        QPointer<ABCDOpenClassSettingDialog> self(this);
        // Order matters: confirmPoll runs first and self is tested after it. On a refusal the
        // dialog stays open with its setting unchanged.
        if (!confirmPoll() || !self)
            return;
    }
    QPointer<ABCDOpenClassSettingDialog> self(this);
    // An empty m_setCorrect goes out as it is and stands for a poll. A receiver may delete this
    // dialog, hence the test before hide.
    emit sig_startVote(m_nCounts, m_setCorrect, m_bSingle, QDateTime::currentDateTime().toMSecsSinceEpoch());
    if (self)
        hide();
}

void ABCDOpenClassSettingDialog::slot_closeBtnClicked()
{
    report("ABCDOpenClassSettingDialog::slot_closeBtnClicked", "m_pCloseBtn");
    // Two signals go out here and either may lead to the deletion of this dialog, so the pointer
    // is tested after each.
    QPointer<ABCDOpenClassSettingDialog> self(this);
    emit sig_moduleInOperation(FunctionModuleStatus::AnswerQuestion, false);
    if (self)
        emit sendClose();
    if (self)
        hide();
}

void ABCDOpenClassSettingDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/popup/popup_bg_openClass.png")));
}

// The window system also causes show events, for example on a restore after minimising, so a
// receiver can be told true several times in a row.
void ABCDOpenClassSettingDialog::showEvent(QShowEvent *event)
{
    emit sig_moduleInOperation(FunctionModuleStatus::AnswerQuestion, true);
    BaseMoveDialog::showEvent(event);
}
