// The offer of a newer version: what it brings, the update button and, for an optional update,
// the cancel button; a forced update has the title bar's close button instead, which ends the program.
#pragma once

#include "updatebaseform.h"

class ClickableLabel;
class QLabel;
class QPlainTextEdit;

class NeedUpdatForm : public UpdateBaseForm
{
    Q_OBJECT

public:
    NeedUpdatForm(bool smart, bool force, const QString &currentVersion, QWidget *parent);

    // Shows the offered version's name after the "update version:" label.
    void setVersionName(const QString &name);
    void setDescription(const QString &description);

signals:
    void exitApp();
    void excuteUpdate();
    void cancelUpdate();

public slots:
    void onCloseBtnClick() override;

private:
    void onUpdateClicked();

    QLabel *m_pUpdateVersionLabel = nullptr;
    QLabel *m_pVersionName = nullptr;
    QPlainTextEdit *m_pDescription = nullptr;
    ClickableLabel *m_pUpdate = nullptr;
    ClickableLabel *m_pCancel = nullptr;
};
