// The note that the running version is the latest, with its close button.
#pragma once

#include "updatebaseform.h"

class DontNeedUpdatForm : public UpdateBaseForm
{
    Q_OBJECT

public:
    DontNeedUpdatForm(const QString &currentVersion, bool smart, QWidget *parent);
};
