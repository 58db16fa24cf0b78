// A sound server of the test's own: its own runtime folder, a null sink that plays a sine, whose
// monitor is the microphone (it starts quickly), and a second sine source; reached only through its
// socket (the process's PULSE_SERVER), never a user's session.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PulseServer
{
public:
    // Starts the server and points this process at it; isRunning() tells whether it came up.
    PulseServer();
    ~PulseServer();
    bool isRunning() const { return m_running; }
    static QString sineSourceName() { return QStringLiteral("test_speaker.monitor"); }
    static QString secondSourceName() { return QStringLiteral("test_sine"); }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_running = false;
};
