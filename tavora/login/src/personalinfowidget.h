// The landing screen's personal panel: the person's avatar and name, the switch between the
// account's people, the settings menu, the cloud disk and the temporary classroom.
#pragma once

#include "changeaccountwidget.h"

#include <corekit/imoduleview.h>

#include <QHash>
#include <QSet>
#include <QVector>
#include <QWidget>

class ClickableLabel;
class FileDownloader;
class SettingBGWidget;

// A module view (15). It only shows and reports: every action leaves as a signal. The avatar of
// the current person is read from its file; a missing file is fetched once per person choice,
// one download at most per person id, saved under the id it was asked for.
class PersonalInfoWidget : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit PersonalInfoWidget(QWidget *parent);
    ~PersonalInfoWidget() override;

    // index -1 (or beyond the list) chooses the saved person, else the first.
    void setPersonInfos(const QVector<ChangeAccountWidget::PersonInfo> &persons, int index);
    void setCloudDiskBtnVisible(bool visible);
    void setPersonName(const QString &name);
    void setViewGeometry(int x, int y, int width, int height) override;

    const ChangeAccountWidget::PersonInfo &currentPerson() const { return m_currentPerson; }
    ChangeAccountWidget *changeAccountPopup() const { return m_pChangeAccountWidget; }
    SettingBGWidget *settingMenu() const { return m_pSettingMenu; }
    ClickableLabel *nameButton() const { return m_pNameBtn; }
    ClickableLabel *changeAccountButton() const { return m_pChangeAccount; }
    ClickableLabel *settingButton() const { return m_pSettingButton; }
    ClickableLabel *cloudDiskButton() const { return m_pCloudDiskBtn; }
    ClickableLabel *momentClassButton() const { return m_pMomentClassBtn; }

signals:
    void logOutToLoginForm();
    void doSystemChecking();
    void doUpdate();
    void personChanged(ChangeAccountWidget::PersonInfo oPersonInfo);
    void openCloudDisk();
    void EnterMomentRoom();
    void uploadPlaybacks();

public slots:
    void onChangePerson(ChangeAccountWidget::PersonInfo oPersonInfo);
    void onOptionClik(int nWhich);
    void initCloudDiskBtn();
    void downloaded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onChangeAccountClicked();
    void onSettingClicked();
    void onCloudDiskClicked();
    void onMomentClassClicked();
    void fetchAvatar();

    ChangeAccountWidget *m_pChangeAccountWidget = nullptr;
    SettingBGWidget *m_pSettingMenu = nullptr;
    ClickableLabel *m_pNameBtn = nullptr;
    ClickableLabel *m_pChangeAccount = nullptr;
    ClickableLabel *m_pSettingButton = nullptr;
    ClickableLabel *m_pCloudDiskBtn = nullptr;
    ClickableLabel *m_pMomentClassBtn = nullptr;
    ChangeAccountWidget::PersonInfo m_currentPerson;
    int m_height = 0;
    int m_width = 0;
    QHash<FileDownloader *, int> m_avatarDownloads; // children, each with the uid it fetches
    QSet<int> m_avatarAsked;                        // since the person was last chosen
};
