// One label of the board and courseware strip: what it stands for and where it was left.
#pragma once

#include <corekit/clickablelabel.h>

#include <QPointer>

class CTextToolTip;

// 50 x 120. Kind 2 is the whiteboard, 1 a courseware file (id and file name). The strip gives it
// its pictures, its tooltip (which the label deletes with itself) and, for courseware, a close
// button.
class DefClickableLabel : public ClickableLabel
{
    Q_OBJECT

public:
    DefClickableLabel(int kind, const QString &id, int page, int step, int innerIndex, const QString &name,
                      QWidget *parent = nullptr);
    ~DefClickableLabel() override;

    int kind() const;
    QString id() const;
    QString name() const;
    int page() const;
    void setPage(int page);
    int step() const;
    void setStep(int step);
    int innerIndex() const;
    void setInnerIndex(int innerIndex);
    int fontSize() const;
    void setFontSize(int size);

    // The name before its last "." (all of it without one).
    QString displayText() const;

    ClickableLabel *closeButton() const;
    void setCloseButton(ClickableLabel *button);
    CTextToolTip *toolTip() const;
    void setToolTip(CTextToolTip *tip);
    // Deletes the tooltip now.
    void dropToolTip();

private:
    int m_nKind;
    QString m_strId;
    QString m_strName;
    int m_nPage;
    int m_nStep;
    int m_nInnerIndex;
    int m_nFontSize = 11;
    ClickableLabel *m_pCloseBtn = nullptr; // child
    QPointer<CTextToolTip> m_pToolTip;     // owned: a window without parent
};
