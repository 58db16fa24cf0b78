// What the student table's tests share: members of the RTC room as the server reports them, a
// shown view in a window of the main window's role, and reads of its rows.
#pragma once

#include "studentmanagementview.h"

#include <testsupport/widgetprobe.h>
#include <wirelink/rtcuserinfo.h>

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ClickableLabel;

namespace tabletest {

// A student (user type 1, device type 0) unless told otherwise.
RtcUserInfo member(const QString &id, int seq, quint32 userType = 1, quint32 deviceType = 0);

// The columns of a row.
enum Column { Number = 0, Name = 1, HandsUp = 2, Mic = 3, Camera = 4, Authorize = 5, Reward = 6, Stage = 7, Id = 8 };

class TableTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The user ids of the table's rows (the hidden column), top to bottom.
    QStringList rowIds() const;
    // Column 0 of every row.
    QStringList rowNumbers() const;
    QString countText() const;
    ClickableLabel *button(const QString &userId, Column column) const;
    int rowOf(const QString &userId) const;
    // The row lines the view draws over the table.
    int rowLineCount() const;
    // A real click in the middle of the widget (the row is scrolled into view first).
    void clickOn(QWidget *widget);
    // The camera buttons share a one-second lock: a test that needs a free one waits it out.
    void waitForFreeCamera();

    std::unique_ptr<widgetprobe::Window> window;
    StudentManagementView *view = nullptr;
};

} // namespace tabletest
