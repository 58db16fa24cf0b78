// The teacher's table of the students of a six-seat class: their switches, rewards and stage, and
// video polling, which proposes the students who are not on stage one after the other.
#pragma once

#include "stustatusinfo.h"

#include <corekit/popupdialog.h>

#include <QFont>
#include <QList>
#include <QString>
#include <QVector>

class ClickableLabel;
class KXComboBox;
class QLabel;
class QTableWidget;
class QTimer;
struct RtcUserInfo;

// The view never talks to the server: every button only emits a signal, and the owner turns it
// into requests and answers with the setters.
class StudentManagementView : public PopupDialog
{
    Q_OBJECT

public:
    explicit StudentManagementView(QWidget *parent);
    ~StudentManagementView() override;

    // Teachers and offline users are left out; the rows are sorted by seq.
    void setStudentList(const QList<RtcUserInfo> &users);
    // Taken as it comes, after every row of an equal seq.
    void addStudent(const RtcUserInfo &user);
    void removeStudent(const QString &userId);

    void setMicState(const QString &userId, bool mute);
    void setCameraState(const QString &userId, bool mute);
    void setAuthorized(const QString &userId, bool authorized);
    void setHandsUp(const QString &userId, bool handsUp);
    void setStudentOnStage(const QString &userId);
    void setStudentOffStage(const QString &userId);
    void setMicColumnEnabled(bool enabled);

    // Polling off, cursor at the top, the table emptied.
    void reset();
    // Only while polling runs and nothing blocks it: moves the cursor on and, unless consumeOnly,
    // proposes the student found.
    void autoStageUpNext(bool consumeOnly, bool blocked);
    // The next student of the polling order who is not on stage (the cursor moves on); empty
    // when there is none.
    QString currentPollingStudent();

    // The row of the polling order after the cursor that is not on stage, or -1.
    int nextPollingIndex();
    const QVector<StuStatusInfo> &students() const { return m_students; }
    // The polling timer's interval in ms, -1 while polling is off.
    int pollingInterval() const;

signals:
    void sigMicMute(QString userId, bool mute);
    void sigVideoMute(QString userId, bool mute);
    void sigAuthorize(QString userId, bool authorized);
    void sigReward(QString userId);
    void sigStageUp(QString userId);
    void sigAutoStageUp(QString userId);
    void sigStageDodwn(QString userId);
    void sigVideoPolling(bool start, int sec);

public slots:
    void onVideoPollingChecked();
    void onVideoPollingTimeout();
    void OnVideoPollingTimeSelect(QString text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The program's font family at a pixel size.
    static QFont pixelFont(int pixels);

    void buildHeader();
    void buildTable();

    void setStuStatusViewItem(int row, const StuStatusInfo &info);
    ClickableLabel *makeButton(const QString &userId, const QString &normal, const QString &selected, bool isSelected);
    void sortStudents();
    int insertPosition(int seq) const;
    void renumberRows(int from);
    void fillTable();
    void updateStudentCount();
    void clearStudents();
    void addRowLine();
    void removeRowLine();

    int findStudent(const QString &userId) const;
    int findTableRow(const QString &userId) const;
    ClickableLabel *buttonAt(int row, int column) const;
    void setButtonState(const QString &userId, int column, bool selected);

    void onMicClicked();
    void onCameraClicked();
    void onAuthorizeClicked();
    void onRewardClicked();
    void onStageClicked();

    void startPollingTimer(int seconds);
    void stopPollingTimer();

    int m_pollingCursor = 0;
    bool m_pollingOn = false;
    bool m_micColumnEnabled = true;
    QTimer *m_pPollingTimer = nullptr; // exists only while polling runs
    QVector<StuStatusInfo> m_students;
    QLabel *m_pCountLabel = nullptr;
    QTableWidget *m_pTable = nullptr;
    ClickableLabel *m_pPollingCheck = nullptr;
    KXComboBox *m_pPollingPeriod = nullptr;
    QList<QWidget *> m_rowLines;
};
