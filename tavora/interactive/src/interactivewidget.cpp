// The interactions menu: its items by class type, their faces, clicks and the pointer.
#include <interactive/interactivewidget.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <QColor>
#include <QPainter>

namespace {

const QString Images = QStringLiteral(":/res/ppt/instruments-icons/");
const QColor CaptionInk(QStringLiteral("#64686D"));

// Returns null for an empty name, which leaves that face of the item unset. The caption starts at
// y 36 and is 16 high, so it ends at 52, the height of the face.
QPixmap *face(const QString &image, const QString &caption)
{
    if (image.isEmpty())
        return nullptr;
    return ButtonIcon::makeIcon(Images + image + QStringLiteral(".png"), 50, 52, QPoint(10, 0), caption, QPoint(0, 36),
                                10, 50, 16, CaptionInk, true, false);
}

// The same layout as face(), but 65 wide for a longer caption. It does not test for an empty name,
// so the caller must give one.
QPixmap *wideFace(const QString &image, const QString &caption)
{
    return ButtonIcon::makeIcon(Images + image + QStringLiteral(".png"), 65, 52, QPoint(17, 0), caption, QPoint(0, 36),
                                10, 65, 16, CaptionInk, true, false);
}

// The normal, hover and pressed images: <name><separator>normal, hover and press; with no
// separator the one image for all three.
QStringList faces(const QString &name, const QString &separator = QString())
{
    if (separator.isEmpty())
        return {name, name, name};
    // "timer" with "-" gives timer-normal, timer-hover and timer-press. The order matters, because
    // makeItem reads the list by position.
    return {name + separator + QStringLiteral("normal"), name + separator + QStringLiteral("hover"),
            name + separator + QStringLiteral("press")};
}

// Skips a null item, so a layout can list notice and phonetic even when the flags left them out.
// This relies on the pointers of items that were not made being null.
void place(ClickableLabel *item, int x, int y)
{
    if (item)
        item->move(x, y);
}

} // namespace

// Works in two passes: the items are created at default positions, then the open and OVS class
// types move them to their own layout. Other class types keep the positions given to makeItem. The
// background is chosen last.
InteractiveWidget::InteractiveWidget(bool withNotice, bool withPhonetic, QWidget *parent, bool leftBackground)
    : QWidget(parent)
{
    const GlobalEnum::ClassType classType = DataSingleton::Instance()->getClassType();
    const bool openClass = classType == GlobalEnum::ClassTypeOpen;
    // Only an open class gets these three items. Elsewhere they are not created, and the setters
    // for the reading question and lianmai do nothing.
    if (openClass) {
        // One image serves all three faces of the reading question.
        m_pReadingQuestion = makeItem(faces(QStringLiteral("reading-normal")), tr("reading question"), QPoint(140, 92),
                                      &InteractiveWidget::sig_readingQuestionReleaseDlgShow);
        m_pLucky = makeItem(faces(QStringLiteral("lucky"), QStringLiteral("-")), tr("Lucky"), QPoint(190, 92),
                            &InteractiveWidget::sig_luckyDrawDlgShow);
        makeLianmaiItem(QPoint(130, 92));
    }
    m_pTimer = makeItem(faces(QStringLiteral("timer"), QStringLiteral("-")), tr("timer"), QPoint(20, 12),
                        &InteractiveWidget::sig_countDownSettingDlgShow);
    m_pVote = makeItem(faces(QStringLiteral("answer"), QStringLiteral("-")), tr("vote"), QPoint(80, 12),
                       &InteractiveWidget::sig_abcdSettingDlgShow);
    m_pAnswer = makeItem(faces(QStringLiteral("screen"), QStringLiteral("-")), tr("answer"), QPoint(140, 12),
                         &InteractiveWidget::sig_answerSettingDlgShow);
    m_pReward = makeItem(faces(QStringLiteral("reward"), QStringLiteral("-")), tr("reward"), QPoint(200, 12),
                         &InteractiveWidget::sig_everyoneRewardSendDlgShow);
    if (withNotice) {
        m_pNotice = makeItem(faces(QStringLiteral("notice"), QStringLiteral("-")), tr("notice"), QPoint(20, 92),
                             &InteractiveWidget::sig_noticeDlgShow);
    }
    // Phonetic follows notice in the second row, at x 80, or takes its place at x 20 when there is
    // no notice.
    if (withPhonetic) {
        m_pPhonetic = makeItem(faces(QStringLiteral("phonetic"), QStringLiteral("_")), tr("phonetic"),
                               withNotice ? QPoint(80, 92) : QPoint(20, 92), &InteractiveWidget::sig_phoneticDlgShow);
    }

    // A grid with columns at x 20, 80, 140 and 200 and rows 80 apart. The positions are fixed, so
    // a missing notice or phonetic leaves a gap rather than shifting the others.
    if (openClass) {
        place(m_pTimer, 20, 12);
        place(m_pAnswer, 80, 12);
        place(m_pVote, 140, 12);
        place(m_pPhonetic, 200, 12);
        place(m_pReadingQuestion, 20, 92);
        place(m_pNotice, 80, 92);
        place(m_pReward, 140, 92);
        place(m_pLucky, 200, 92);
        // The wide face holds its image 17 pixels in, the normal one 10. At x 13 the image starts
        // at 30, in line with the first column's 20 + 10.
        place(m_pLianmai, 13, 172);
    } else if (classType == GlobalEnum::ClassTypeOVS) {
        // Each of the four sits 10 pixels left of its default position. Notice and phonetic, if
        // made, stay where they were created.
        place(m_pTimer, 10, 12);
        place(m_pVote, 70, 12);
        place(m_pAnswer, 130, 12);
        place(m_pReward, 190, 12);
    }

    // Either flag alone selects the four-row picture; the class type plays no part in the choice.
    const bool fourRows = withNotice || withPhonetic;
    if (fourRows)
        m_background.load(Images + (leftBackground ? QStringLiteral("popbackground4Rows_left.png")
                                                   : QStringLiteral("popbackground4Rows_right.png")));
    else
        m_background.load(Images + (leftBackground ? QStringLiteral("popbackground1_left.png")
                                                   : QStringLiteral("popbackground1.png")));
}

InteractiveWidget::~InteractiveWidget() = default;

void InteractiveWidget::setPhoneticEnabled(bool enabled)
{
    if (m_pPhonetic)
        m_pPhonetic->setEnabled(enabled);
}

void InteractiveWidget::setReadingQuestionEnabled(bool enabled)
{
    if (m_pReadingQuestion)
        m_pReadingQuestion->setEnabled(enabled);
}

void InteractiveWidget::setLianmaiEnabled(bool enabled)
{
    if (m_pLianmai)
        m_pLianmai->setEnabled(enabled);
}

// Sets the face from outside without emitting sig_lianmaiBtnClicked: idle clears the selection,
// anything else selects the item.
void InteractiveWidget::setLianmaiState(bool idle)
{
    if (m_pLianmai)
        m_pLianmai->setSelect(!idle);
}

void InteractiveWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    emit sig_focusIn();
}

// Moving onto one of the items does not count as leaving, since they are children of this widget.
// The menu is only hidden, so the same object can be shown again.
void InteractiveWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hide();
}

void InteractiveWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

// The signal comes as a member pointer, so one lambda serves the different items.
ClickableLabel *InteractiveWidget::makeItem(const QStringList &images, const QString &caption, QPoint pos,
                                            void (InteractiveWidget::*signal)())
{
    auto *item = new ClickableLabel(this, false);
    // value() gives an empty string past the end of the list and face() turns that into null, so a
    // shorter list leaves faces unset instead of failing.
    item->setIcons(face(images.value(0), caption), face(images.value(1), caption), face(images.value(2), caption),
                   nullptr, nullptr, nullptr, nullptr);
    item->move(pos);
    connect(item, &ClickableLabel::click, this, [this, signal] {
        // The menu closes before the signal goes out, so a dialog opened by a connected slot does
        // not appear beside a menu that is still open.
        close();
        emit(this->*signal)();
    });
    return item;
}

// Built apart from makeItem because this item switches between two states with their own captions,
// and its click has to flip the state before the signal is sent.
void InteractiveWidget::makeLianmaiItem(QPoint pos)
{
    m_pLianmai = new ClickableLabel(this, false);
    m_pLianmai->setIcons(wideFace(QStringLiteral("lianmai"), tr("lianmai")), nullptr, nullptr,
                         wideFace(QStringLiteral("lianmai_end"), tr("end lianmai")), nullptr, nullptr, nullptr);
    m_pLianmai->move(pos);
    connect(m_pLianmai, &ClickableLabel::click, this, &InteractiveWidget::slot_lianmaiClicked);
}

void InteractiveWidget::slot_lianmaiClicked()
{
    // The new state is the opposite of the current one and is also what the signal carries:
    // clicking an unselected item selects it and sends true, and the next click sends false.
    const bool ending = !m_pLianmai->getSelect();
    m_pLianmai->setSelect(ending);
    close();
    emit sig_lianmaiBtnClicked(ending);
}
