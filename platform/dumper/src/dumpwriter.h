// Writes the dump of a crashed process into the crash folder: a core through gdb, else a text dump.
#pragma once

#include <QString>

class DumpWriter
{
public:
    // recordAddress: where the crash record lies in the crashed process (0: none).
    DumpWriter(qint64 processId, qint64 threadId, quint64 recordAddress, QString crashFolder);

    // The "*.dmp" file written, or an empty text. The file appears under its final name only
    // once complete, so no reader sees half a dump.
    QString write();

    // The name of the dump: local date and time first (so that text order is time order),
    // then the program name and the process id.
    QString dumpFileName() const;

private:
    bool writeCore(const QString &path);
    bool writeText(const QString &path);
    QByteArray readMemory(quint64 address, qint64 size) const;
    QString programName() const;

    qint64 m_processId;
    qint64 m_threadId;
    quint64 m_recordAddress;
    QString m_crashFolder;
};
