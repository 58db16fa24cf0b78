// The end of a download: the success mark, the headline and the button that opens the updated
// program (or installs the whole package).
#pragma once

#include "updatebaseform.h"

class UpdatFinishForm : public UpdateBaseForm
{
    Q_OBJECT

public:
    UpdatFinishForm(bool smart, QWidget *parent);

signals:
    void oPenAppAfterUpdateSuccess();

private:
    void onOpenClicked();
};
