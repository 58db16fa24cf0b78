// Mediators and commands that write what they receive into a shared log.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <pulsekit/inotification.h>
#include <pulsekit/mediator.h>
#include <pulsekit/simplecommand.h>

// The framework's registries live for the whole process, so every test works on
// notification and mediator names of its own.
inline QString uniqueName(const char *what)
{
    // There is a current test only while one is running, so this must be called from a test body
    // or its fixture, not from a static initializer.
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // For example, "n" in the test Delivery.X gives "Delivery.X/n".
    return QStringLiteral("%1.%2/%3").arg(info->test_suite_name(), info->name(), what);
}

// Logs its tag on each delivery, remembers the latest body and type, then runs an optional hook.
// The tag defaults to the mediator name; tests pass a short one to keep expected logs readable.
class RecordingMediator : public Mediator
{
public:
    using Hook = std::function<void(INotification *)>;

    RecordingMediator(const QString &name, QStringList *log, QString tag = {})
        : Mediator(name)
        , m_log(log)
        , m_tag(tag.isEmpty() ? name : std::move(tag))
    {
    }

    void interest(const QString &notification, int priority) { appendNotification(notification, priority); }
    void onHandle(Hook hook) { m_hook = std::move(hook); }

    void handleNotification(INotification *notification) override
    {
        m_log->append(m_tag);
        lastBody = notification->getBody();
        lastType = notification->getType();
        // Counted before the hook runs, so a hook sees calls equal to 1 on the first delivery.
        ++calls;
        if (m_hook)
            m_hook(notification);
    }

    int calls = 0;
    void *lastBody = nullptr;
    // Differs from the empty type the facade sends, so a test can tell a delivery from none.
    QString lastType = QStringLiteral("<unset>");

private:
    QStringList *m_log;
    QString m_tag;
    Hook m_hook;
};

// Command counterpart of RecordingMediator; it accepts a null notification and records a null body
// for it.
class RecordingCommand : public SimpleCommand
{
public:
    RecordingCommand(QStringList *log, QString tag)
        : m_log(log)
        , m_tag(std::move(tag))
    {
    }

    void excute(INotification *notification) override
    {
        m_log->append(m_tag);
        notifications.append(notification);
        bodies.append(notification ? notification->getBody() : nullptr);
        // Runs after recording, so a command that removes itself is still logged.
        if (hook)
            hook();
    }

    QList<INotification *> notifications; // compare only: gone after the delivery
    QList<void *> bodies;
    std::function<void()> hook;

private:
    QStringList *m_log;
    QString m_tag;
};
