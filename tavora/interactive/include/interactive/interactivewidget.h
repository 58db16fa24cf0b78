// The menu of in-class interactions that the courseware tool bar's interaction button opens.
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class ClickableLabel;

// A child widget of the main window, painted on its background picture. The items depend on
// the class type read at construction (nine in the open class, five in class type 1, four in
// class type 2) and never change; only their enabling and the co-streaming item's selection do.
// A click on an item closes the menu and then emits the item's signal.
class InteractiveWidget : public QWidget
{
    Q_OBJECT

public:
    InteractiveWidget(bool withNotice, bool withPhonetic, QWidget *parent, bool leftBackground);
    ~InteractiveWidget() override;

    // Nothing happens for an item that was not built.
    void setPhoneticEnabled(bool enabled);
    void setReadingQuestionEnabled(bool enabled);
    void setLianmaiEnabled(bool enabled);
    // idle true: the "lianmai" face; false: the "end lianmai" face.
    void setLianmaiState(bool idle);

signals:
    void sig_readingQuestionReleaseDlgShow();
    void sig_countDownSettingDlgShow();
    void sig_abcdSettingDlgShow();
    void sig_answerSettingDlgShow();
    void sig_everyoneRewardSendDlgShow();
    void sig_noticeDlgShow();
    void sig_phoneticDlgShow();
    void sig_focusIn();
    void sig_luckyDrawDlgShow();
    void sig_lianmaiBtnClicked(bool bLianmaiOrEnd);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // images: the normal, hover and pressed faces' image names.
    ClickableLabel *makeItem(const QStringList &images, const QString &caption, QPoint pos,
                             void (InteractiveWidget::*signal)());
    void makeLianmaiItem(QPoint pos);
    void slot_lianmaiClicked();

    ClickableLabel *m_pTimer = nullptr;
    ClickableLabel *m_pVote = nullptr;
    ClickableLabel *m_pAnswer = nullptr;
    ClickableLabel *m_pReward = nullptr;
    ClickableLabel *m_pNotice = nullptr;
    ClickableLabel *m_pPhonetic = nullptr;
    ClickableLabel *m_pReadingQuestion = nullptr;
    ClickableLabel *m_pLucky = nullptr;
    ClickableLabel *m_pLianmai = nullptr;
    QPixmap m_background;
};
