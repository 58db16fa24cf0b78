// The small modal dialog that asks the teacher to confirm a reload of the courseware.
#pragma once

#include <corekit/smallpopbaseform.h>

class ClickableLabel;
class QLabel;

// Window-modal, above the program's other windows, without a title-bar close button: its two
// buttons are the ways out. exec() gives 0 after "Refresh" and 1 after "Cancel". It deletes
// itself once closed.
class CPptRefreshTipDlg : public SmallPopBaseForm
{
    Q_OBJECT

public:
    explicit CPptRefreshTipDlg(QWidget *parent);
    ~CPptRefreshTipDlg() override;

signals:
    // The teacher confirmed: emitted before the dialog closes.
    void sig_RefreshPPtView();

private slots:
    void slot_refreshClicked();
    void slot_cancelClicked();

private:
    QLabel *m_pMsgLabel = nullptr;
    ClickableLabel *m_pCancel = nullptr;
    ClickableLabel *m_pRefresh = nullptr;
};
