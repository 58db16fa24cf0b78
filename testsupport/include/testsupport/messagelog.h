// The program's debug and warning lines while the object lives, for tests that check what is
// logged and in which order. Lines are kept as their text; the handler before is restored.
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QStringList lines() const { return m_lines; }
    QStringList warnings() const { return m_warnings; }
    // Whether some line contains text.
    bool has(const QString &text) const;
    // Whether the texts appear, each in a later line than the one before.
    bool inOrder(const QStringList &texts) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QStringList m_lines;
    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
    MessageLog *m_pOuter = nullptr;
};

} // namespace testsupport
