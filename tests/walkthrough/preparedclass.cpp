/*
 * Runs the preparation script as a child process, with a pipe on its standard input and one on its
 * output, and takes the first line it writes as the JSON description of the class. A start() that
 * fails while waiting for that line leaves the pid and pipe ends in the members, and stop(), which
 * the destructor also runs, releases them. stop() must close the input pipe before it waits, since
 * that is what tells the script to end.
 */
#include "preparedclass.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A busy machine may take a while for the interpreter, the service's CA key and the lessons.
constexpr int LineTimeoutMs = 120000;
constexpr int EndTimeoutMs = 20000;

} // namespace

PreparedClass::~PreparedClass()
{
    stop();
}

bool PreparedClass::start(const QString &runFolder, bool sixSeat, QString *error)
{
    int input[2];
    int output[2];
    // Close-on-exec matters here: a child that inherited the write end of its own input would
    // never see it close. The copies adddup2 makes on 0 and 1 stay open.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        *error = QStringLiteral("no pipes for the preparation");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    const QByteArray script = QByteArrayLiteral(TAVORA_PREPARE_CLASS);
    const QByteArray run = runFolder.toLocal8Bit();
    const QByteArray build = QByteArrayLiteral(TAVORA_BUILD_DIR);
    QList<QByteArray> arguments{script, "--run-dir", run, "--build-dir", build};
    if (sixSeat)
        arguments.append("--six-seat");
    std::vector<char *> argv;
    // These pointers lead into the arguments' own buffers, so the list must stay unchanged until
    // the spawn.
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_input = input[1];
    m_output = output[0];
    if (spawned != 0) {
        m_pid = -1;
        *error = QStringLiteral("scripts/prepare-class.py did not start: ") + QString::fromLocal8Bit(strerror(spawned));
        return false;
    }

    QByteArray line;
    // One deadline for the whole line: if half of it comes after 100 s, 20 s remain for the rest.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LineTimeoutMs);
    while (!line.contains('\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{m_output, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) <= 0) {
            *error = QStringLiteral("scripts/prepare-class.py told nothing within %1 s").arg(LineTimeoutMs / 1000);
            return false;
        }
        char buffer[4096];
        const ssize_t got = ::read(m_output, buffer, sizeof buffer);
        if (got <= 0) {
            *error = QStringLiteral("scripts/prepare-class.py ended before it was ready");
            return false;
        }
        line.append(buffer, int(got));
    }
    // Broken JSON gives an empty object, which the check for ports then catches too.
    m_info = QJsonDocument::fromJson(line.left(line.indexOf('\n'))).object();
    if (m_info.value(QStringLiteral("ports")).toObject().isEmpty()) {
        *error = QStringLiteral("scripts/prepare-class.py told no ports: ") + QString::fromUtf8(line);
        return false;
    }
    return true;
}

void PreparedClass::stop()
{
    if (m_input >= 0) {
        ::close(m_input); // the script ends the service, then itself
        m_input = -1;
    }
    if (m_pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EndTimeoutMs);
        int status = 0;
        // 0 means the child still runs; its pid or an error ends the loop.
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A second stop(), such as the destructor's, then finds no process to wait for.
        m_pid = -1;
    }
    if (m_output >= 0) {
        ::close(m_output);
        m_output = -1;
    }
}
