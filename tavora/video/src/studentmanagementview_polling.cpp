// Video polling of the student view: the teacher's period, the timer and the polling order.
#include "studentmanagementview.h"

#include <common/kxcombobox.h>
#include <corekit/clickablelabel.h>

#include <QTimer>

// Searches from the cursor to the end, then from the top up to the cursor. With five students, the
// cursor at 3 and only rows 1 and 2 off stage, it returns 1 and leaves the cursor at 2. Each
// successful call uses up a turn, so it is no mere query.
int StudentManagementView::nextPollingIndex()
{
    const auto offStage = [this](int i) { return !m_students.at(i).onStage; };
    bool anyOffStage = false;
    for (int i = 0; i < m_students.size() && !anyOffStage; ++i)
        anyOffStage = offStage(i);
    if (!anyOffStage)
        return -1;

    // The cursor stands one past the end after the last row was chosen, or further when students
    // have left since.
    if (m_pollingCursor >= m_students.size())
        m_pollingCursor = 0;
    const int start = m_pollingCursor;
    int choice = -1;
    for (int i = start; i < m_students.size() && choice < 0; ++i) {
        if (offStage(i))
            choice = i;
    }
    for (int i = 0; i < start && choice < 0; ++i) {
        if (offStage(i))
            choice = i;
    }
    m_pollingCursor = choice + 1;
    return choice;
}

QString StudentManagementView::currentPollingStudent()
{
    const int index = nextPollingIndex();
    return index < 0 ? QString() : m_students.at(index).userId;
}

void StudentManagementView::autoStageUpNext(bool consumeOnly, bool blocked)
{
    if (!m_pollingOn || blocked)
        return;
    // Called even for consumeOnly: the student found loses this turn without being proposed.
    const int index = nextPollingIndex();
    if (!consumeOnly && index >= 0)
        emit sigAutoStageUp(m_students.at(index).userId);
}

void StudentManagementView::onVideoPollingChecked()
{
    // The box still shows the state before the click; it is flipped at the end of the method.
    if (!m_pPollingCheck->getSelect()) {
        m_pollingOn = true;
        const int period = m_pPollingPeriod->text().toInt();
        emit sigVideoPolling(true, period);
        startPollingTimer(period);
    } else {
        m_pollingOn = false;
        emit sigVideoPolling(false, 0);
        stopPollingTimer();
    }
    m_pPollingCheck->setSelect(!m_pPollingCheck->getSelect());
}

void StudentManagementView::onVideoPollingTimeout()
{
    const int index = nextPollingIndex();
    if (index >= 0)
        emit sigAutoStageUp(m_students.at(index).userId);
}

void StudentManagementView::OnVideoPollingTimeSelect(QString text)
{
    if (!m_pollingOn || !m_pPollingTimer)
        return;
    bool number = false;
    const int seconds = text.toInt(&number);
    // Setting the interval of a running timer starts the wait anew, with the full new period.
    if (number)
        m_pPollingTimer->setInterval(seconds * 1000);
}

int StudentManagementView::pollingInterval() const
{
    return m_pPollingTimer ? m_pPollingTimer->interval() : -1;
}

void StudentManagementView::reset()
{
    m_pollingOn = false;
    m_pollingCursor = 0;
    stopPollingTimer();
    clearStudents();
    updateStudentCount();
    // A box still ticked takes the switch-off branch, which tells the owner that polling has ended
    // and clears the tick.
    if (m_pPollingCheck->getSelect())
        onVideoPollingChecked();
}

void StudentManagementView::startPollingTimer(int seconds)
{
    stopPollingTimer();
    // Made without a parent, so stopPollingTimer is its only owner's release.
    m_pPollingTimer = new QTimer;
    connect(m_pPollingTimer, &QTimer::timeout, this, &StudentManagementView::onVideoPollingTimeout);
    m_pPollingTimer->start(seconds * 1000);
}

void StudentManagementView::stopPollingTimer()
{
    if (!m_pPollingTimer)
        return;
    if (m_pPollingTimer->isActive())
        m_pPollingTimer->stop();
    delete m_pPollingTimer;
    // The null pointer is what pollingInterval reads as polling off.
    m_pPollingTimer = nullptr;
}
