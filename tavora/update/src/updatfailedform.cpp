/*
 * Shows that an update failed and offers the manual update, which it only announces by a signal;
 * the address to open is left to the receiver, so the form needs no knowledge of the offer.
 */
#include "updatfailedform.h"

#include "updatestyle.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QLabel>

UpdatFailedForm::UpdatFailedForm(bool smart, QWidget *parent)
    : UpdateBaseForm(smart, true, parent, false)
{
    auto *mark = new ClickableLabel(this, false);
    mark->setIcons(QStringLiteral(":/res/update/update_failed.png"), QString(), QString(), QString(), QString(),
                   QString(), QString());
    mark->move(340, 160);
    makeLabel(tr("Tips:recommended to click the Manual Update button, to download and install."), QPoint(80, 280),
              610, m_normalFont, updatestyle::Grey, Qt::AlignCenter);

    ClickableLabel *pManualUpdateBtn = makeButton(tr("manual update"), ButtonColour::Yellow);
    pManualUpdateBtn->move(310, 330);
    connect(pManualUpdateBtn, &ClickableLabel::click, this, &UpdatFailedForm::onManualUpdateClicked);
}

// The form stays open: the mediator opens the address in the browser.
void UpdatFailedForm::onManualUpdateClicked()
{
    // The click is logged before the signal goes out, because directly connected slots run inside
    // the emit and the record should not depend on what they do.
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("UpdatFailedForm::onManualUpdateClicked"),
                                           QStringLiteral("UpdatFailedForm::pManualUpdateBtn BtnClicked ")});
    emit manualUpdate();
}
