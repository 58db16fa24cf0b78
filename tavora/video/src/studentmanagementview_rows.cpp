// The table of the student view: its rows, their buttons and what their clicks emit.
#include "studentmanagementview.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <wirelink/rtcuserinfo.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

const QString kPictures = QStringLiteral(":/res/video/studentmanagement/");

// The values are the table's column indexes. HandsUpColumn to StageColumn must keep the order of
// the titles in buildHeader.
enum Column {
    NumberColumn = 0,
    NameColumn = 1,
    HandsUpColumn = 2,
    MicColumn = 3,
    CameraColumn = 4,
    AuthorizeColumn = 5,
    RewardColumn = 6,
    StageColumn = 7,
    IdColumn = 8,
};

constexpr int kRowHeight = 40;
constexpr int kNameWidth = 120;
constexpr int kLock = 1000; // ms a camera or stage click locks its button(s)

// Shared by the camera buttons of every row: one ban or lift a second, whatever the row.
bool videoMuteClickAllowed = true;

QString numberText(int row) { return QStringLiteral("%1.").arg(row + 1); }

} // namespace

void StudentManagementView::setStudentList(const QList<RtcUserInfo> &users)
{
    // The old rows and their lines go first. Sorting has to come before fillTable, which makes the
    // table rows in list order.
    clearStudents();
    for (const RtcUserInfo &user : users) {
        if (user.user_type != 3 && !user.is_offline)
            m_students.append(makeStuStatusInfo(user));
    }
    sortStudents();
    updateStudentCount();
    fillTable();
}

void StudentManagementView::addStudent(const RtcUserInfo &user)
{
    const StuStatusInfo info = makeStuStatusInfo(user);
    // List and table take the new student at the same index, so that row and record keep matching.
    // The row must exist before its cells are filled, and the rows below it then need new numbers.
    const int at = insertPosition(info.seq);
    m_students.insert(at, info);
    m_pTable->insertRow(at);
    setStuStatusViewItem(at, info);
    renumberRows(at);
    updateStudentCount();
}

void StudentManagementView::removeStudent(const QString &userId)
{
    const int record = findStudent(userId);
    if (record >= 0)
        m_students.remove(record);
    // Looked up apart from the record, through the hidden id column. Removing the row also
    // destroys its cell widgets, so pointers to its buttons end here.
    const int row = findTableRow(userId);
    if (row >= 0) {
        m_pTable->removeRow(row);
        renumberRows(row);
        removeRowLine();
    }
    updateStudentCount();
}

// The state setters share one pattern: an unknown id is ignored, the record is updated, then the
// button. They emit no request signal themselves, so the owner can call them with an answer
// without starting a new request.
void StudentManagementView::setMicState(const QString &userId, bool mute)
{
    const int record = findStudent(userId);
    if (record < 0)
        return;
    m_students[record].micMute = mute;
    setButtonState(userId, MicColumn, mute);
}

void StudentManagementView::setCameraState(const QString &userId, bool mute)
{
    const int record = findStudent(userId);
    if (record < 0)
        return;
    m_students[record].videoMute = mute;
    setButtonState(userId, CameraColumn, mute);
}

void StudentManagementView::setAuthorized(const QString &userId, bool authorized)
{
    const int record = findStudent(userId);
    if (record < 0)
        return;
    m_students[record].authorized = authorized;
    // A student who may not be authorized has a plain label in this column; then only the record
    // changes.
    setButtonState(userId, AuthorizeColumn, authorized);
}

void StudentManagementView::setHandsUp(const QString &userId, bool handsUp)
{
    const int record = findStudent(userId);
    if (record < 0)
        return;
    m_students[record].handsUp = handsUp;
    const int row = findTableRow(userId);
    if (row < 0)
        return;
    // This cell holds a simple label without a selected state, so the picture is swapped directly;
    // an empty pixmap clears it.
    if (auto *mark = qobject_cast<QLabel *>(m_pTable->cellWidget(row, HandsUpColumn)))
        mark->setPixmap(handsUp ? QPixmap(kPictures + QStringLiteral("handsup.png")) : QPixmap());
}

void StudentManagementView::setStudentOnStage(const QString &userId)
{
    const int record = findStudent(userId);
    if (record < 0)
        return;
    // Polling reads this flag, so a student who was proposed stays a candidate until the owner
    // confirms the stage here.
    m_students[record].onStage = true;
    setButtonState(userId, StageColumn, true);
}

void StudentManagementView::setStudentOffStage(const QString &userId)
{
    const int record = findStudent(userId);
    if (record < 0)
        return;
    m_students[record].onStage = false;
    setButtonState(userId, StageColumn, false);
}

void StudentManagementView::setMicColumnEnabled(bool enabled)
{
    // Remembered as well as applied, because rows made later take their microphone button's state
    // from it.
    m_micColumnEnabled = enabled;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        if (ClickableLabel *button = buttonAt(row, MicColumn))
            button->setEnabled(enabled);
    }
}

// Fills all nine cells of a row that must already exist. It is used both for a whole list and for
// one added student.
void StudentManagementView::setStuStatusViewItem(int row, const StuStatusInfo &info)
{
    m_pTable->setRowHeight(row, kRowHeight);
    addRowLine();

    const QFont font = pixelFont(14);
    const QColor ink(37, 71, 92);
    auto *number = new QTableWidgetItem(numberText(row));
    number->setFont(font);
    number->setForeground(ink);
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    number->setFlags(number->flags() & ~Qt::ItemIsSelectable);
    m_pTable->setItem(row, NumberColumn, number);

    auto *name = new QTableWidgetItem;
    const QFontMetrics metrics(font);
    // Measured with the font the cell will use. Only a name wider than 120 pixels is cut, and only
    // then does the tooltip give it in full.
    if (metrics.horizontalAdvance(info.nickname) > kNameWidth) {
        name->setText(metrics.elidedText(info.nickname, Qt::ElideRight, kNameWidth));
        name->setToolTip(info.nickname);
    } else {
        name->setText(info.nickname);
    }
    name->setFont(font);
    name->setForeground(ink);
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name->setFlags(name->flags() & ~Qt::ItemIsSelectable);
    m_pTable->setItem(row, NameColumn, name);

    auto *handsUp = new QLabel;
    handsUp->setAlignment(Qt::AlignCenter);
    handsUp->setPixmap(QPixmap());
    m_pTable->setCellWidget(row, HandsUpColumn, handsUp);

    ClickableLabel *mic = makeButton(info.userId, kPictures + QStringLiteral("mic_normal.png"),
                                     kPictures + QStringLiteral("mic_mute.png"), info.micMute);
    mic->setEnabled(m_micColumnEnabled);
    connect(mic, &ClickableLabel::click, this, &StudentManagementView::onMicClicked);
    m_pTable->setCellWidget(row, MicColumn, mic);

    ClickableLabel *camera = makeButton(info.userId, kPictures + QStringLiteral("video_normal.png"),
                                        kPictures + QStringLiteral("video_mute.png"), info.videoMute);
    connect(camera, &ClickableLabel::click, this, &StudentManagementView::onCameraClicked);
    m_pTable->setCellWidget(row, CameraColumn, camera);

    // Without the right to be authorized the cell gets an empty label, which cannot be clicked and
    // which buttonAt should report as no button.
    if (info.canAuthorize) {
        ClickableLabel *authorize = makeButton(info.userId, kPictures + QStringLiteral("unauthorized.png"),
                                               kPictures + QStringLiteral("authorized.png"), info.authorized);
        connect(authorize, &ClickableLabel::click, this, &StudentManagementView::onAuthorizeClicked);
        m_pTable->setCellWidget(row, AuthorizeColumn, authorize);
    } else {
        m_pTable->setCellWidget(row, AuthorizeColumn, new QLabel);
    }

    // Kept selected: the reward button has one picture only.
    const QString rewardPicture = kPictures + QStringLiteral("reward.png");
    ClickableLabel *reward = makeButton(info.userId, rewardPicture, rewardPicture, true);
    connect(reward, &ClickableLabel::click, this, &StudentManagementView::onRewardClicked);
    m_pTable->setCellWidget(row, RewardColumn, reward);

    ClickableLabel *stage = makeButton(info.userId, kPictures + QStringLiteral("stage_up.png"),
                                       kPictures + QStringLiteral("stage_down.png"), info.onStage);
    connect(stage, &ClickableLabel::click, this, &StudentManagementView::onStageClicked);
    m_pTable->setCellWidget(row, StageColumn, stage);

    // The key of the row for findTableRow; it is never seen, as the column is hidden. The table
    // takes ownership of this and the other cell widgets.
    m_pTable->setCellWidget(row, IdColumn, new QLabel(info.userId));
}

// The user id is stored in the button itself. The click handlers read it from there and need no
// row number, which would go stale when rows are inserted or removed. The view is only the first
// parent: setCellWidget hands the button to the table.
ClickableLabel *StudentManagementView::makeButton(const QString &userId, const QString &normal,
                                                  const QString &selected, bool isSelected)
{
    auto *button = new ClickableLabel(this, true);
    button->setIcons(normal, QString(), QString(), selected, QString(), QString(), QString());
    button->setAlignment(Qt::AlignCenter);
    button->setBtnID(userId);
    button->setSelect(isSelected);
    return button;
}

void StudentManagementView::sortStudents()
{
    // std::sort does not keep the given order of students with an equal seq.
    std::sort(m_students.begin(), m_students.end(),
              [](const StuStatusInfo &a, const StuStatusInfo &b) { return a.seq < b.seq; });
}

int StudentManagementView::insertPosition(int seq) const
{
    for (int i = 0; i < m_students.size(); ++i) {
        // The strict comparison puts a newcomer behind its equals: with seq 1, 3, 3, 5 a new 3
        // goes to index 3. This relies on the list being sorted.
        if (m_students.at(i).seq > seq)
            return i;
    }
    return m_students.size();
}

void StudentManagementView::renumberRows(int from)
{
    for (int row = from; row < m_pTable->rowCount(); ++row) {
        if (QTableWidgetItem *number = m_pTable->item(row, NumberColumn))
            number->setText(numberText(row));
    }
}

void StudentManagementView::fillTable()
{
    // The rows must exist before cells can be set in them.
    m_pTable->setRowCount(m_students.size());
    m_pTable->setColumnCount(9);
    m_pTable->setColumnWidth(NumberColumn, 50);
    m_pTable->setColumnWidth(NameColumn, kNameWidth);
    // The visible columns add up to 50 + 120 + 6 * 85 = 680 pixels. The table is 689 wide, which
    // leaves room for the scroll bar of 6.
    for (int column = HandsUpColumn; column <= StageColumn; ++column)
        m_pTable->setColumnWidth(column, 85);
    for (int row = 0; row < m_students.size(); ++row)
        setStuStatusViewItem(row, m_students.at(row));
}

void StudentManagementView::updateStudentCount()
{
    // Counts the records and not the table rows, because buildHeader already calls this before the
    // table exists.
    m_pCountLabel->setText(tr("student(%1)").arg(m_students.size()));
}

void StudentManagementView::clearStudents()
{
    m_students.clear();
    m_pTable->clearContents();
    // Dropping the rows also removes the cell widgets, with the buttons and the hidden ids.
    m_pTable->setRowCount(0);
    for (QWidget *line : qAsConst(m_rowLines)) {
        // Hidden at once, since deleteLater waits for the event loop and the old line would stay
        // visible until then.
        line->hide();
        line->deleteLater();
    }
    m_rowLines.clear();
}

void StudentManagementView::addRowLine()
{
    // Drawn over the first rows of the table, which has no grid; they do not scroll.
    const int y = 117 + kRowHeight * m_rowLines.size();
    // With ten lines present the next one lies at 517, the table's lower edge; with eleven it
    // would be at 557 and is left out. So there are at most eleven lines, however many students
    // there are.
    if (y > 535)
        return;
    auto *line = new QWidget(this);
    line->setStyleSheet(QStringLiteral("background-color:#E4F3F9;"));
    line->setGeometry(10, y, 681, 1);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    line->show();
    m_rowLines.append(line);
}

void StudentManagementView::removeRowLine()
{
    if (m_rowLines.size() <= 1)
        return;
    // The last line goes, whichever row was removed, because the lines mark fixed positions and do
    // not belong to students. One line is kept until clearStudents.
    QWidget *line = m_rowLines.takeLast();
    line->hide();
    line->deleteLater();
}

int StudentManagementView::findStudent(const QString &userId) const
{
    for (int i = 0; i < m_students.size(); ++i) {
        if (m_students.at(i).userId == userId)
            return i;
    }
    return -1;
}

int StudentManagementView::findTableRow(const QString &userId) const
{
    // Searches the table's own hidden ids and not m_students, so it gives the actual row even
    // while the list and the table are being changed one after the other.
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        auto *id = qobject_cast<QLabel *>(m_pTable->cellWidget(row, IdColumn));
        if (id && id->text() == userId)
            return row;
    }
    return -1;
}

ClickableLabel *StudentManagementView::buttonAt(int row, int column) const
{
    return qobject_cast<ClickableLabel *>(m_pTable->cellWidget(row, column));
}

void StudentManagementView::setButtonState(const QString &userId, int column, bool selected)
{
    const int row = findTableRow(userId);
    if (row < 0)
        return;
    ClickableLabel *button = buttonAt(row, column);
    // A button that already shows the state is left alone, as when the owner confirms a click that
    // was applied at once.
    if (button && button->getSelect() != selected)
        button->setSelect(selected);
}

void StudentManagementView::onMicClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("StudentManagementView::onMicClicked"),
                                           QStringLiteral("StudentManagementView::pMicMute BtnClicked ")});
    auto *button = qobject_cast<ClickableLabel *>(sender());
    if (!button)
        return;
    const QString id = button->getBtnID();
    // Selected means muted, so the click asks for the opposite of what the button shows.
    const bool mute = !button->getSelect();
    emit sigMicMute(id, mute);
    // Applied at once, without waiting for the owner's answer; if the request fails, the owner has
    // to set the old state again.
    setMicState(id, mute);
}

void StudentManagementView::onCameraClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("StudentManagementView::onCameraClicked"),
                                           QStringLiteral("StudentManagementView::pVideoMute BtnClicked ")});
    auto *button = qobject_cast<ClickableLabel *>(sender());
    if (button && videoMuteClickAllowed) {
        // Locked before the signal goes out, so a second camera click in the meantime, in whatever
        // row, emits nothing.
        videoMuteClickAllowed = false;
        const QString id = button->getBtnID();
        const bool mute = !button->getSelect();
        emit sigVideoMute(id, mute);
        setCameraState(id, mute);
    }
    // No receiver is given on purpose of lifetime: the flag outlives the view, and if the view
    // were gone before the lock ended, the camera buttons of the next one would stay locked.
    QTimer::singleShot(kLock, [] { videoMuteClickAllowed = true; });
}

void StudentManagementView::onAuthorizeClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("StudentManagementView::onAuthorizeClicked"),
                                           QStringLiteral("StudentManagementView::pAuthorize BtnClicked ")});
    // Only asks: unlike the microphone and the camera, the button keeps its state until the owner
    // calls setAuthorized.
    if (auto *button = qobject_cast<ClickableLabel *>(sender()))
        emit sigAuthorize(button->getBtnID(), !button->getSelect());
}

void StudentManagementView::onRewardClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("StudentManagementView::onRewardClicked"),
                                           QStringLiteral("StudentManagementView::pReward BtnClicked ")});
    if (auto *button = qobject_cast<ClickableLabel *>(sender()))
        emit sigReward(button->getBtnID());
}

void StudentManagementView::onStageClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("StudentManagementView::onStageClicked"),
                                           QStringLiteral("StudentManagementView::pStageOperation BtnClicked ")});
    auto *button = qobject_cast<ClickableLabel *>(sender());
    if (!button)
        return;
    // Selected means on stage, so the click asks to step down. The picture changes only when the
    // owner reports the new stage state.
    if (button->getSelect())
        emit sigStageDodwn(button->getBtnID());
    else
        emit sigStageUp(button->getBtnID());
    // Locks this one button for a second, while the camera lock holds for all rows.
    button->setEnabled(false);
    // The row may be gone by then: only a button that still exists is enabled again.
    const QPointer<ClickableLabel> guarded(button);
    // With the view as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(kLock, this, [guarded] {
        if (guarded)
            guarded->setEnabled(true);
    });
}
