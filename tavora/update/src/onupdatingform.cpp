/*
 * Shows a download as an image bar, a percentage beside it and a status line. setTotal keeps the
 * total for the percentage and also passes it to the bar, so it has to come before setProgress for
 * the two to agree. The title bar's close button leads only to a signal, and the receiver decides
 * what becomes of the form.
 */
#include "onupdatingform.h"

#include "updaterules.h"
#include "updatestyle.h"

#include <corekit/progressbar.h>

#include <QLabel>

OnUpdatingForm::OnUpdatingForm(bool smart, QWidget *parent, bool hasCloseButton)
    : UpdateBaseForm(smart, hasCloseButton, parent, true)
{
    m_pProgressBar = new ProgressBar(QStringLiteral(":/res/update/update_progress_bg.png"),
                                     QStringLiteral(":/res/update/update_progress.png"), this);
    m_pProgressBar->move(185, 250);
    m_pPercentage = makeLabel(QStringLiteral("0%"), QPoint(590, 252), 50, m_normalFont, updatestyle::Percentage,
                              Qt::AlignRight | Qt::AlignVCenter);
    // Centred on the bar's line.
    m_pPercentage->move(590, 250 + (m_pProgressBar->height() - m_pPercentage->height()) / 2);
    m_pStatus = makeLabel(smart ? tr("updating...") : tr("download..."), QPoint(80, 300), 610, m_textFont,
                          updatestyle::TextColour, Qt::AlignCenter);
}

void OnUpdatingForm::setTotal(int total)
{
    // The percentage label keeps its old text until the next setProgress.
    m_nTotal = total;
    m_pProgressBar->setTotalProgress(total);
}

void OnUpdatingForm::setProgress(int value)
{
    m_pProgressBar->setCurrentProgress(value);
    m_pPercentage->setText(updaterules::percentText(value, m_nTotal));
}

void OnUpdatingForm::setStatusText(const QString &text)
{
    m_pStatus->setText(text);
}

void OnUpdatingForm::onCloseBtnClick()
{
    emit closeBtnClicked();
}
