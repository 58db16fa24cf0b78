// The instrument tool bar's buttons and behaviour: the column of icon buttons beside the
// courseware with which the teacher, or a student granted drawing rights, picks the instrument
// or opens a feature pop-up.
#pragma once

#include <whiteboard/classroomkind.h>

#include <corekit/imoduleview.h>

#include <QPoint>
#include <QToolBar>

class ClickableLabel;
class CTextToolTip;
class QPixmap;
class QVBoxLayout;

// Every click is reported and turned into a signal carrying the button's top-left corner in the
// bar's parent. The mouse mode (clicks go to the courseware) is the mouse button's selected state;
// sig_pptAreaCanClick tells each change, for the courseware side to keep. The interactive and
// question-bank buttons refuse, with a tip, while the other module runs (states set by the
// mediator). Buttons are made by role, client type and class type; see initializeItems.
class CBaseToolBar : public QToolBar, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    CBaseToolBar(int kind, int role, const ClassroomKind &classroom, QWidget *parent = nullptr);
    ~CBaseToolBar() override;

    void setPptAreaCanClick(bool canClick);
    void togglePptAreaCanClick();
    bool isPptAreaCanClick() const;
    void setPptClickDisabled(bool disabled);
    // Text, pen, shape, eraser and clear all, where present.
    void setDrawButtonsEnabled(bool enabled);
    void setInteractiveEnabled(bool enabled);
    void setStuManagementEnabled(bool enabled);
    // 0 normal, 1 a student raises a hand; only with a student-management button.
    void setStuManagementState(int state);
    int stuManagementState() const;
    QPoint clearAllButtonPos() const;
    // Shows (and makes) or hides the drawing buttons of a bar of granted drawing rights.
    virtual void showStuItems(bool show, bool enabled);

    // Module states, as the mediator keeps them: while a question-bank push runs the interactive
    // button refuses; while an interactive module runs the question bank refuses.
    void setQuestionBankPushing(bool pushing);
    void setInteractiveModuleRunning(bool running);
    // The parent of the refusal tips; the bar's window until set.
    void setTopWidget(QWidget *topWidget);

    int barKind() const;
    int role() const;

    // Moves the bar; its size is its background's.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_pptAreaCanClick(bool bCanClick);
    void sig_textBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_penBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_shapeBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_eraserBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_interactiveBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_clearAllBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_courseWareBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_questionBankBtnClicked(QPoint oTopLeftGlobalPoint);
    void sig_studentManagementBtnClicked();

protected:
    // Mouse, text, pen and shape buttons (made when missing, moved to the column's end).
    void initializeStuItems(bool enabled);
    void removeStuItems();
    // The button's top-left corner in the bar's parent.
    QPoint buttonPoint(const QWidget *button) const;
    // The tip of the button, to its left or its right.
    void showButtonTip(ClickableLabel *button, const QString &text, bool left);
    ClickableLabel *makeButton(const char *member, const QString &picture, const QString &tip);
    void setBackground(const QString &path);
    void paintEvent(QPaintEvent *event) override;

    QPixmap *m_pBackground = nullptr; // owned
    QVBoxLayout *m_pColumn = nullptr;
    ClickableLabel *m_pPptClickBtn = nullptr;
    ClickableLabel *m_pTextBtn = nullptr;
    ClickableLabel *m_pPenBtn = nullptr;
    ClickableLabel *m_pEraserBtn = nullptr;
    ClickableLabel *m_pShapeBtn = nullptr;
    ClickableLabel *m_pInteractiveBtn = nullptr;
    ClickableLabel *m_pQuestionBank = nullptr;
    ClickableLabel *m_pClearAll = nullptr;
    ClickableLabel *m_pKejian = nullptr;
    ClickableLabel *m_pStuManagement = nullptr;
    CTextToolTip *m_pToolTip = nullptr; // owned, made on first use
    int m_nKind;
    int m_nRole;
    int m_nStuManagementState = 0;
    ClassroomKind m_classroom;

private:
    void initializeItems();
    void refuse(ClickableLabel *button, const QString &text);

    bool m_questionBankPushing = false;
    bool m_interactiveRunning = false;
    QWidget *m_pTopWidget = nullptr; // not owned
};
