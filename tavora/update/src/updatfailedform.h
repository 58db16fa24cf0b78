// The failure of an update, with the manual update as its way out; the mediator keeps and reuses it.
#pragma once

#include "updatebaseform.h"

class UpdatFailedForm : public UpdateBaseForm
{
    Q_OBJECT

public:
    UpdatFailedForm(bool smart, QWidget *parent);

signals:
    void manualUpdate();

private:
    void onManualUpdateClicked();
};
