// A sound server of the test's own: its own runtime folder, the null sinks and sine sources the
// caller names (a sink's monitor, "<sink>.monitor", is a source too; a sink may have a sine played
// into it), reached only through its socket (the process's PULSE_SERVER), never a user's session.
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PulseServer
{
public:
    struct Sink
    {
        QString name;
        QString description; // empty: the server's own
        int sineHz = 0;      // above 0: a sine of this frequency plays into the sink
    };
    struct Source
    {
        QString name;
        QString description;
        int sineHz = 440;    // a sine source of half of full scale
        int rate = 44100;
    };

    // Starts the server with the devices and points this process at it; isRunning() tells whether
    // it came up. The default source is the one named, else the server's choice.
    PulseServer(const QList<Sink> &sinks, const QList<Source> &sources, const QString &defaultSource = QString());
    ~PulseServer();
    bool isRunning() const { return m_running; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_running = false;
};
