// The courseware reload confirmation.
#include <ppt/cpptrefreshtipdlg.h>

#include "dialogbuttons.h"

#include <corekit/clickablelabel.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QLabel>

// Only builds the question; the reload itself is left to whoever receives sig_RefreshPPtView.
CPptRefreshTipDlg::CPptRefreshTipDlg(QWidget *parent)
    : SmallPopBaseForm(parent, false, true, false, true)
{
    setTitle(tr("Tips"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFont(totalcommon::getFont(15, 60));

    m_pMsgLabel = new QLabel(this);
    m_pMsgLabel->move(120, 60);
    m_pMsgLabel->setFixedSize(300, 200);
    m_pMsgLabel->setFont(totalcommon::getFont(14, 50));
    m_pMsgLabel->setPalette(totalcommon::getPalette(UiStyle::Grey));
    m_pMsgLabel->setTextFormat(Qt::PlainText);
    m_pMsgLabel->setWordWrap(true);
    m_pMsgLabel->setAlignment(Qt::AlignCenter);
    m_pMsgLabel->setText(tr("By click\"refresh\", we will reload the PPT. If the courseware is displayed properly, "
                            "it's no need to refresh."));

    m_pRefresh = dialogbuttons::makeYellow(this, tr("Refresh"));
    connect(m_pRefresh, &ClickableLabel::click, this, &CPptRefreshTipDlg::slot_refreshClicked);
    m_pCancel = dialogbuttons::makeBlue(this, tr("Cancel"));
    connect(m_pCancel, &ClickableLabel::click, this, &CPptRefreshTipDlg::slot_cancelClicked);

    // Cancel is on the left here and the confirming button on the right, the reverse of the time
    // setting dialog, although both use the same two positions.
    m_pCancel->move(135, 250);
    m_pRefresh->move(285, 250);
}

CPptRefreshTipDlg::~CPptRefreshTipDlg() = default;

// Records Ok before the signal, so that a receiver reading the result finds it set, and closes
// only after the receivers connected directly have run.
void CPptRefreshTipDlg::slot_refreshClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("CPptRefreshTipDlg::slot_refreshClicked"), QStringLiteral("CPptRefreshTipDlg::m_pRefresh BtnClicked ")});
    m_execResult = Ok;
    emit sig_RefreshPPtView();
    close();
}

// Leaves the courseware alone: no reload signal is sent, and only the result and the close tell
// the holder.
void CPptRefreshTipDlg::slot_cancelClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("CPptRefreshTipDlg::slot_cancelClicked"), QStringLiteral("CPptRefreshTipDlg::m_pCancel BtnClicked ")});
    m_execResult = Cancel;
    close();
}
