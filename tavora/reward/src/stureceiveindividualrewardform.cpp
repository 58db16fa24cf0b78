// The student's reward animation: its frames, its frame label and its title.
#include "stureceiveindividualrewardform.h"

#include "rewardrules.h"

#include <common/animatedlabel.h>

#include <corekit/buttonicon.h>

#include <QFontMetrics>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

constexpr int FrameWidth = 400;
constexpr int FrameHeight = 550;
constexpr int CountSize = 25;

// The frames painted with the count where they carry it; the label copies them.
QVector<ButtonIcon *> paintFrames(const QVector<rewardrules::Frame> &frames, int count, std::vector<std::unique_ptr<ButtonIcon>> &keep)
{
    // The text is measured in the size it is drawn with, because its start position depends on its
    // width.
    const QString text = rewardrules::countText(count);
    const int textWidth = QFontMetrics(ButtonIcon::getFont(CountSize, QFont::Normal)).horizontalAdvance(text);
    const QPoint at = rewardrules::countPos(textWidth, FrameWidth);
    QVector<ButtonIcon *> painted;
    for (const rewardrules::Frame &frame : frames) {
        auto icon = std::make_unique<ButtonIcon>(FrameWidth, FrameHeight);
        icon->setBackground(frame.picture, QPoint(0, 0));
        // The text box runs from its start to the frame's right edge: a start at x = 150 leaves
        // 250 of the 400.
        if (frame.withCount && !text.isEmpty())
            icon->setText(text, at, CountSize, FrameWidth - at.x(), 60, Qt::white, false, false);
        icon->paint();
        painted.append(icon.get());
        // Ownership moves to keep while painted holds the plain pointer. The pointer stays valid
        // when the vector grows, since the icon itself does not move.
        keep.push_back(std::move(icon));
    }
    return painted;
}

} // namespace

StuReceiveIndividualRewardForm::StuReceiveIndividualRewardForm(QString title, int rewardCount, QWidget *parent,
                                                               bool movable, bool isRight, int part, bool loop)
    : SmallPopBaseForm(parent, false, false, true, true)
    , m_nRewardCount(rewardCount)
    , m_bMovable(movable)
    , m_bIsRight(isRight)
{
    setCanMove(m_bMovable);
    // Holds the painted icons until the constructor ends; they must outlive the label's copying of
    // them.
    std::vector<std::unique_ptr<ButtonIcon>> keep;
    m_pAnimation = new AnimatedLabel(paintFrames(rewardrules::individualFrames(isRight, part), rewardCount, keep), this, false);
    const QPair<int, int> range = rewardrules::loopRange(part);
    m_pAnimation->setFrameRange(range.first, range.second);
    m_pAnimation->setLoop(loop);
    m_pAnimation->setFramesPerSecond(rewardrules::FramesPerSecond);
    m_pAnimation->start();
    m_pAnimation->resize(FrameWidth, 500);
    m_pAnimation->move(0, 25);
    // The label's signal is passed on as the form's own. StuReceiveEveryoneRewardForm waits for it
    // before it starts the opening.
    connect(m_pAnimation, &AnimatedLabel::curPlayLoopFinished, this, &StuReceiveIndividualRewardForm::curPlayLoopFinished);
    // A wrong answer's still picture and a looping bottle must stay visible, so neither is hidden
    // after a pass.
    if (!loop && isRight)
        connect(m_pAnimation, &AnimatedLabel::firstPlayLoopFinished, this, &QWidget::hide);

    resize(FrameWidth, FrameHeight);
    setTitle(title);
    if (parent && isWindow())
        move(parent->window()->geometry().center() - rect().center());
}

StuReceiveIndividualRewardForm::~StuReceiveIndividualRewardForm() = default;

void StuReceiveIndividualRewardForm::startAnimation()
{
    // A wrong answer's still picture has nothing to replay.
    if (!m_bIsRight || !m_pAnimation)
        return;
    // This shows the frame label, not the form; the form needs its own show, as
    // StuReceiveEveryoneRewardForm gives it.
    m_pAnimation->show();
    m_pAnimation->restart();
}

void StuReceiveIndividualRewardForm::paintEvent(QPaintEvent *)
{
    // The title is painted on the form itself; the frames are drawn by the child label.
    QPainter painter(this);
    // The title over the bottle, centred as the narrow popup centres it.
    paintTitle(painter, 70, Qt::white);
}
