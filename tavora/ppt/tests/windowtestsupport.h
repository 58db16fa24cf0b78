// What the courseware window's tests share: the classroom service with its courseware hosts (one
// for the test program, its CA in the program's "ca" folder before the first page), the settings
// that name the two hosts, and the calls that reached the service's pages.
#pragma once

#include <testsupport/classroomservice.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class PPTWindow;

namespace windowtest {

ClassroomService &service();
QJsonObject control(const QString &cmd, const QJsonObject &args = {});

// "https://127.0.0.1:<port>" of the host "ppt_cn" or "ppt_int", and its "127.0.0.1:<port>".
QString hostUrl(const QString &name);
QString authority(const QString &name);
// The host's name of the courseware domain DataSingleton::getPptDomain(other) gives.
QString hostOfDomain(bool other);
void setHostDown(const QString &name, bool down);

// The calls a page's script reported with that function name, from the event `since` on; waits
// until `count` are there (or the deadline).
QJsonArray pageCalls(const QString &fn, int since, int count = 1, int timeoutMs = 20000);
// The messages a page sent through the bridge, as parsed JSON objects, with that type.
QJsonArray sentMessages(const QString &type, int since, int count = 1, int timeoutMs = 20000);
QJsonArray requests(const QJsonObject &where, int since, int count = 1, int timeoutMs = 20000);

// The courseware window of a teacher in class type 1 with the class begun, shown on the test's
// display at 1000 x 700; the teaching area is 1000 x 700.
class WindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Loads the viewer page of the classical courseware at the page and waits for it.
    void loadViewer(const QString &pptId, int page, const QString &host = QStringLiteral("ppt_cn"));
    // Loads the frames page of interactive courseware.
    void loadFrames();

    std::unique_ptr<PPTWindow> m_window;
};

} // namespace windowtest
