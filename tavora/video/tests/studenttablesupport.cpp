/*
 * Shows a student table in a window of its own for a test and reads it back through its widgets.
 * Rows are identified by the label in the Id column: rowOf looks the user up there and button goes
 * from that row to a column's widget, so both follow the table's present order. clickOn and
 * waitForFreeCamera share one timer that outlives the single test, since the camera lock does too.
 */
#include "studenttablesupport.h"

#include <corekit/clickablelabel.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace tabletest {

namespace {
// When any test last clicked a camera button (the lock is the process's).
QElapsedTimer lastCameraClick;
} // namespace

RtcUserInfo member(const QString &id, int seq, quint32 userType, quint32 deviceType)
{
    RtcUserInfo user;
    user.user_id = id;
    user.nickname = QStringLiteral("Student %1").arg(id);
    user.seq = quint32(seq);
    user.user_type = userType;
    user.device_type = deviceType;
    return user;
}

void TableTest::SetUp()
{
    window = std::make_unique<widgetprobe::Window>(QSize(760, 600));
    view = new StudentManagementView(window.get());
    view->move(20, 20);
    view->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void TableTest::TearDown()
{
    // The view is the window's child and goes with it.
    window.reset();
}

static QTableWidget *tableOf(const StudentManagementView *view) { return view->findChild<QTableWidget *>(); }

QStringList TableTest::rowIds() const
{
    QStringList ids;
    QTableWidget *table = tableOf(view);
    for (int row = 0; row < table->rowCount(); ++row) {
        auto *id = qobject_cast<QLabel *>(table->cellWidget(row, Id));
        // A row without a label still gives an entry, so an index in the list stays a row number,
        // which rowOf relies on.
        ids << (id ? id->text() : QString());
    }
    return ids;
}

QStringList TableTest::rowNumbers() const
{
    QStringList numbers;
    QTableWidget *table = tableOf(view);
    for (int row = 0; row < table->rowCount(); ++row)
        numbers << (table->item(row, Number) ? table->item(row, Number)->text() : QString());
    return numbers;
}

QString TableTest::countText() const
{
    for (QLabel *label : view->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The count label is known by its place alone; if the view moves it, this method returns
        // an empty text.
        if (label->geometry() == QRect(10, 76, 170, 40))
            return label->text();
    }
    return QString();
}

int TableTest::rowOf(const QString &userId) const { return rowIds().indexOf(userId); }

ClickableLabel *TableTest::button(const QString &userId, Column column) const
{
    const int row = rowOf(userId);
    return row < 0 ? nullptr : qobject_cast<ClickableLabel *>(tableOf(view)->cellWidget(row, column));
}

int TableTest::rowLineCount() const
{
    int lines = 0;
    for (QWidget *child : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->height() == 1 && child->width() == 681 && child->isVisible())
            ++lines;
    }
    return lines;
}

void TableTest::clickOn(QWidget *widget)
{
    QTableWidget *table = tableOf(view);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->cellWidget(row, column) == widget)
                table->scrollToItem(table->item(row, Number));
        }
    }
    // Lets the scrolling take effect, so that the click lands where the widget now is.
    QCoreApplication::processEvents();
    if (tableOf(view)->isAncestorOf(widget) && widget->parentWidget() && qobject_cast<ClickableLabel *>(widget)) {
        // A camera button's click starts the shared lock.
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->cellWidget(row, Camera) == widget)
                lastCameraClick.start();
        }
    }
    widgetprobe::click(widget, widget->rect().center());
}

void TableTest::waitForFreeCamera()
{
    // 1200 ms leaves a margin over the lock: a click 300 ms ago means waiting 900 more. Before the
    // first click the timer is invalid and there is no wait.
    if (lastCameraClick.isValid() && lastCameraClick.elapsed() < 1200)
        QTest::qWait(int(1200 - lastCameraClick.elapsed()));
}

} // namespace tabletest
