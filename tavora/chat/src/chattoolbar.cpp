/*
 * Shows the chat's row of buttons and reports clicks as signals, leaving their effect to whoever
 * listens. The only-teacher, praise-list and group-pk buttons switch their own state at once. The
 * lock button does not: a click only asks for the opposite state and disables the button, until
 * setLockState brings the actual state or the guard timer runs out. Icons and tips are derived
 * from the state flags, so a flag has to change before its icon is set again.
 */
#include "chattoolbar.h"

#include <common/ctexttooltip.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPixmap>

namespace {

// How long the lock button stays disabled while waiting for an answer: five seconds.
constexpr int kLockGuardMs = 5000;

} // namespace

ChatToolbar::ChatToolbar(bool onlyTeacher, bool roomLocked, bool isTeacher, QWidget *parent)
    : QWidget(parent)
    , m_onlyTeacher(onlyTeacher)
    , m_roomLocked(roomLocked)
    , m_showLock(isTeacher)
{
    resize(280, 30);
    setMinimumSize(280, 30);
    setMaximumSize(280, 30);
    // Creating the layout with this widget as parent installs it, and addButton relies on that
    // through layout(); it has to come before the first button.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Without a parent the tip is a window of its own and can reach beyond the toolbar, but Qt
    // does not delete it with the toolbar.
    m_pToolTip = new CTextToolTip(nullptr);

    // The order of these calls is the order of the buttons from left to right. The icons for the
    // two state buttons read the flags, which the initializer list has already set.
    m_pClear = addButton("m_pClear", QStringLiteral(":/res/chat/qingchu.png"));
    m_pOnlyteacher = addButton("m_pOnlyteacher", onlyTeacherIcon());
    m_pLock = addButton("m_pLock", lockIcon());
    m_pQuickSurvey = addButton("m_pQuickSurvey", QStringLiteral(":/res/chat/quicksurvey.png"));
    m_pPraiseList = addButton("m_pPraiseList", QStringLiteral(":/res/chat/praiselist.png"));
    m_pGroupPk = addButton("m_pGroupPk", QStringLiteral(":/res/interactive/group_pk.png"));

    // The texts are asked when the tip shows, so they follow the states.
    connect(m_pClear, &ClickableLabel::showtooltip, this, [this] { showButtonTip(tr("clearAll"), m_pClear); });
    connect(m_pOnlyteacher, &ClickableLabel::showtooltip, this, [this] { showButtonTip(onlyTeacherTip(), m_pOnlyteacher); });
    connect(m_pLock, &ClickableLabel::showtooltip, this, [this] { showButtonTip(lockTip(), m_pLock); });
    connect(m_pQuickSurvey, &ClickableLabel::showtooltip, this, [this] { showButtonTip(tr("quick survey"), m_pQuickSurvey); });
    connect(m_pPraiseList, &ClickableLabel::showtooltip, this, [this] { showButtonTip(tr("praise list"), m_pPraiseList); });
    connect(m_pGroupPk, &ClickableLabel::showtooltip, this, [this] { showButtonTip(tr("group pk"), m_pGroupPk); });

    connect(m_pClear, &ClickableLabel::click, this, &ChatToolbar::sig_clearAll);
    connect(m_pOnlyteacher, &ClickableLabel::click, this, &ChatToolbar::onOnlyTeacherClicked);
    connect(m_pLock, &ClickableLabel::click, this, &ChatToolbar::onLockClicked);
    connect(m_pQuickSurvey, &ClickableLabel::click, this, &ChatToolbar::sig_quickSurvey);
    connect(m_pPraiseList, &ClickableLabel::click, this, &ChatToolbar::onPraiseListClicked);
    // The new state is the opposite of the button's own selection, so a click after a call to
    // setGroupPkSelected from outside starts from the right side.
    connect(m_pGroupPk, &ClickableLabel::click, this, [this] { setGroupPkSelected(!m_pGroupPk->getSelect()); });
    m_pClear->hide();

    connect(&m_lockTimer, &QTimer::timeout, this, &ChatToolbar::onLockTimeout);

    // A hidden widget takes no room in the layout, so for anyone but a teacher the buttons close
    // up without a gap.
    m_pLock->setVisible(m_showLock);
    // The stretch behind the last button takes the spare width and keeps the row to the left.
    layout->addStretch(1);
}

// The buttons go with their parent; the tip has none and is deleted by hand.
ChatToolbar::~ChatToolbar()
{
    delete m_pToolTip;
}

ClickableLabel *ChatToolbar::addButton(const char *name, const QString &icon)
{
    auto *button = new ClickableLabel(this, false);
    button->setObjectName(QString::fromLatin1(name));
    setNormalIcon(button, icon);
    static_cast<QHBoxLayout *>(layout())->addWidget(button, 0, Qt::AlignLeft);
    return button;
}

void ChatToolbar::setNormalIcon(ClickableLabel *button, const QString &icon)
{
    // Only the first icon is given, the other six stay empty.
    button->setIcons(icon, QString(), QString(), QString(), QString(), QString(), QString());
}

// Takes over the room's actual state, whether it answers a click here or was changed elsewhere.
// Stopping the timer ends the wait, so an old timeout cannot cut short the guard of a later click.
// Nothing is emitted, which keeps the update from turning into a new request.
void ChatToolbar::setLockState(bool locked)
{
    m_lockTimer.stop();
    m_pLock->setEnabled(true);
    m_roomLocked = locked;
    setNormalIcon(m_pLock, lockIcon());
}

// Used by the click and by callers from outside alike; the signal goes out even when the selection
// does not change.
void ChatToolbar::setGroupPkSelected(bool selected)
{
    m_pGroupPk->setSelect(selected);
    emit sig_showGroupPk(selected);
}

void ChatToolbar::setGroupPkDisabled(bool disabled)
{
    m_pGroupPk->setDisabled(disabled);
}

void ChatToolbar::showButtonTip(QString text, QWidget *button)
{
    if (!m_pToolTip || !button)
        return;
    // The tip is a separate window and needs screen coordinates.
    const QPoint global = button->mapToGlobal(QPoint(0, 0));
    const int w = QFontMetrics(totalcommon::getFont(10, 50)).horizontalAdvance(text);
    const QPixmap picture = QPixmap(QStringLiteral(":/res/tooltips1.png"))
                                .scaled(w + 10, 38, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pToolTip->showTip(text, picture, 1);
    // The size must be set before the move, which reads width(). For a text 60 pixels wide the tip
    // is 70 wide, and with the button at x 400 it starts at 400 - 35 + 10 = 375.
    m_pToolTip->setFixedSize(w + 10, 38);
    m_pToolTip->move(int(global.x() - m_pToolTip->width() / 2.0 + 10), global.y() - 35);
    m_pToolTip->raise();
}

void ChatToolbar::onOnlyTeacherClicked()
{
    // Switched first, so that the icon, the signal and the later tip all show the new state.
    m_onlyTeacher = !m_onlyTeacher;
    setNormalIcon(m_pOnlyteacher, onlyTeacherIcon());
    emit sig_onlyTeacherClicked(m_onlyTeacher);
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("ChatToolbar::onOnlyTeacherClicked"), QStringLiteral("ChatToolbar::m_pOnlyteacher btnClicked")});
}

void ChatToolbar::onLockClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("ChatToolbar::onLockClicked"), QStringLiteral("ChatToolbar::m_pLock BtnClicked ")});
    // The button is disabled and the timer started before the signal: a listener that calls
    // setLockState directly then ends the wait, instead of having its result overwritten
    // afterwards.
    m_pLock->setEnabled(false);
    m_lockTimer.start(kLockGuardMs);
    // m_roomLocked itself stays untouched. In an open room this asks for true, and repeated clicks
    // without an answer ask for the same again.
    emit sig_lockClicked(!m_roomLocked);
}

void ChatToolbar::onPraiseListClicked()
{
    m_praiseListShown = !m_praiseListShown;
    emit sig_showPraiseList(m_praiseListShown);
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("actionname"), QStringLiteral("is_show:")},
                                   {QStringLiteral("ChatToolbar::onPraiseListClicked"),
                                    QStringLiteral("public_class_praiselist_show"), m_praiseListShown},
                                   QStringLiteral("ACTION"));
}

void ChatToolbar::onLockTimeout()
{
    // No answer came: the button may ask again, the state stays as the server last told it.
    m_lockTimer.stop();
    m_pLock->setEnabled(true);
}

QString ChatToolbar::onlyTeacherIcon() const
{
    return m_onlyTeacher ? QStringLiteral(":/res/chat/jiechuzhikanlaoshi.png") : QStringLiteral(":/res/chat/zhikanlaoshi.png");
}

// The tip names what the next click does, not the current state: while only the teacher is shown,
// it offers to see all.
QString ChatToolbar::onlyTeacherTip() const
{
    return m_onlyTeacher ? tr("seeall") : tr("onlyteacher");
}

QString ChatToolbar::lockIcon() const
{
    return m_roomLocked ? QStringLiteral(":/res/chat/quxiaojinyan.png") : QStringLiteral(":/res/chat/jinyan.png");
}

// As above, a locked room offers to open the chat, an open one to close it.
QString ChatToolbar::lockTip() const
{
    return m_roomLocked ? tr("openchat") : tr("closechat");
}
