// The class a person meets with ./scripts/run: scripts/prepare-class.py, started before tavora.
#pragma once

#include <QJsonObject>
#include <QString>

#include <sys/types.h>

// The script starts the classroom service, prepares the run folder (tavora.ini, keys.ini, the
// "ca" folder, default.html) and puts the lessons on the schedule, then tells all of it in one
// JSON line. It keeps the service until its standard input closes, which is this object's end or
// the test process's, however that ends. Plain POSIX: it runs before any Qt application exists.
class PreparedClass
{
public:
    PreparedClass() = default;
    ~PreparedClass();
    PreparedClass(const PreparedClass &) = delete;
    PreparedClass &operator=(const PreparedClass &) = delete;

    // False with a reason when the script did not tell its line within the time.
    bool start(const QString &runFolder, bool sixSeat, QString *error);
    // Ends the service and the script (waits for both).
    void stop();

    // The script's line: "ports", "teacher" {mobile, name, user_id}, "password", "lessons"
    // [{live_id, class_type, course_name, kind}], "students", "rtc_room", "run_dir".
    const QJsonObject &info() const { return m_info; }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    QJsonObject m_info;
};
