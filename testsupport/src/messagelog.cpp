/*
 * Captures Qt's log messages while an object lives, so that a test can search them. The handler Qt
 * calls has no object, so it reaches the newest log through a shared pointer. Each log remembers
 * the one before it and the handler it replaced, so nested logs must be destroyed in reverse order
 * of creation.
 */
#include <testsupport/messagelog.h>

namespace testsupport {

namespace {

MessageLog *s_current = nullptr;

} // namespace

MessageLog::MessageLog()
    : m_pOuter(s_current)
{
    s_current = this;
    m_previous = qInstallMessageHandler(&MessageLog::handler);
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(m_previous);
    s_current = m_pOuter;
}

void MessageLog::handler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (!s_current)
        return;
    s_current->m_lines << text;
    if (type == QtWarningMsg || type == QtCriticalMsg)
        s_current->m_warnings << text;
}

bool MessageLog::has(const QString &text) const
{
    for (const QString &line : m_lines)
        if (line.contains(text))
            return true;
    return false;
}

bool MessageLog::inOrder(const QStringList &texts) const
{
    int next = 0;
    for (const QString &text : texts) {
        // A match uses up its line, so two equal texts need two lines.
        while (next < m_lines.size() && !m_lines.at(next).contains(text))
            ++next;
        if (next == m_lines.size())
            return false;
        ++next;
    }
    return true;
}

void MessageLog::clear()
{
    m_lines.clear();
    m_warnings.clear();
}

} // namespace testsupport
