// The progress of a download: the bar, its percentage and a status line. The title bar's close
// button asks the mediator to cancel; the form stays open meanwhile.
#pragma once

#include "updatebaseform.h"

class ProgressBar;
class QLabel;

class OnUpdatingForm : public UpdateBaseForm
{
    Q_OBJECT

public:
    OnUpdatingForm(bool smart, QWidget *parent, bool hasCloseButton);

    void setTotal(int total);
    // The bar's value, and the percentage of the total ("0%" while the total is 0).
    void setProgress(int value);
    void setStatusText(const QString &text);

signals:
    void closeBtnClicked();

public slots:
    void onCloseBtnClick() override;

private:
    ProgressBar *m_pProgressBar = nullptr;
    QLabel *m_pPercentage = nullptr;
    QLabel *m_pStatus = nullptr;
    int m_nTotal = 0;
};
