// The student's reward animation: a bottle that drops, waits and opens, with the star count on it.
#pragma once

#include <corekit/smallpopbaseform.h>

#include <QString>

class AnimatedLabel;

// A window without close button that deletes itself when closed. Its frames are 400 x 550
// pictures shown by a frame label of 400 x 500 at (0, 25); the form itself is the narrow popup's
// fixed 565 wide. A wrong answer shows one still picture. Without loop a right answer's form hides
// itself after the first pass. Built as a window, it stands centred over its parent's window.
class StuReceiveIndividualRewardForm : public SmallPopBaseForm
{
    Q_OBJECT

public:
    // part: 0 all frames, 1 the drop and the closed bottle (which repeats with loop), 2 the opening.
    StuReceiveIndividualRewardForm(QString title, int rewardCount, QWidget *parent, bool movable, bool isRight, int part,
                                   bool loop);
    ~StuReceiveIndividualRewardForm() override;

    int rewardCount() const { return m_nRewardCount; }

public slots:
    // A right answer's animation from its first frame, shown.
    void startAnimation();

signals:
    // At the end of every pass of the frames.
    void curPlayLoopFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_nRewardCount;
    bool m_bMovable;
    bool m_bIsRight;
    AnimatedLabel *m_pAnimation = nullptr;
};
