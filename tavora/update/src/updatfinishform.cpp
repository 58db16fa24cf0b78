/*
 * Tells the user that the download is done and passes the button's click on as a signal, leaving
 * the installation or the restart to the receiver.
 */
#include "updatfinishform.h"

#include "updatestyle.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QLabel>

UpdatFinishForm::UpdatFinishForm(bool smart, QWidget *parent)
    : UpdateBaseForm(smart, true, parent, true)
{
    auto *mark = new ClickableLabel(this, false);
    mark->setIcons(QStringLiteral(":/res/update/update_success.png"), QString(), QString(), QString(), QString(),
                   QString(), QString());
    mark->move(340, 160);
    // The smart flag changes the texts here and on the button, but the signal is the same for both
    // kinds, so the receiver must know which package it was.
    makeLabel(smart ? tr("update finished!") : tr("download finished!"), QPoint(80, 280), 610, m_headlineFont,
              updatestyle::TextColour, Qt::AlignCenter);

    ClickableLabel *pOpenBtn = makeButton(smart ? tr("open right now") : tr("install right now"), ButtonColour::Yellow);
    pOpenBtn->move(310, 330);
    connect(pOpenBtn, &ClickableLabel::click, this, &UpdatFinishForm::onOpenClicked);
}

void UpdatFinishForm::onOpenClicked()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("UpdatFinishForm::onOpenClicked"), QStringLiteral("UpdatFinishForm::pOpenBtn BtnClicked ")});
    emit oPenAppAfterUpdateSuccess();
}
