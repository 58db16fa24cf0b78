// Helpers of the start-up tests: the test process's application object, answering the dialogs
// that start-up waits on, pictures of them, and installations of the built program.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

class ClickableLabel;
class QDefApplication;

namespace apptest {

// The application object of the test process, made before the first test (with the resource
// files beside the programs); what start-up is handed when it must not make its own.
std::unique_ptr<QDefApplication> &application();
int &arguments(); // the argument count the application object keeps

// Runs the action on the first shown top-level widget of the type, once, from the event loop
// of whoever waits for it (a dialog's exec); gives up after the time.
void whenShown(const char *className, std::function<void(QWidget *)> action, int timeoutMs = 10000);
// The image button of the dialog whose caption is the text; null when there is none.
ClickableLabel *button(QWidget *dialog, const QString &caption);
// A press and release on the button.
void click(QWidget *button);
// The texts of the dialog's labels, in child order.
QStringList labelTexts(QWidget *dialog);
// The widget rendered over a grey backdrop into the gallery folder (build/tests/gallery or
// TAVORA_GALLERY_DIR) as <name>.png; false when nothing could be saved.
bool saveToGallery(const QString &name, QWidget *widget);
// The primary screen as it shows now, with every window on it, into the gallery folder.
bool saveScreenToGallery(const QString &name);

// The built program in folders of its own: a copy under a name of this installation (other
// instances are found by the program's name, so tests never reach each other's) beside links to
// everything else the build put beside it, a log daemon of ours that notes its starts, and an
// application folder with the per-user folders the program writes to.
class Installation
{
public:
    Installation();

    QString programs() const { return m_programs.path(); }
    QString appFolder() const { return m_app.path(); }
    QString program() const;
    void writeIni(const QString &text);
    void writeOldLogs(int count);
    QStringList logNames() const;
    // The daemon's starts, one line each with its arguments.
    QStringList daemonStarts() const;

    std::unique_ptr<QProcess> start(const QStringList &arguments) const;

    // The records in the application folder's "log.db" ({"category", "content", ...}, with "id").
    QList<QJsonObject> records() const;
    QList<QJsonObject> records(const QString &category) const;
    // Waits until a record of the category satisfies the test; returns it (or an empty object).
    QJsonObject waitForRecord(const QString &category, const std::function<bool(const QJsonObject &)> &test,
                              int timeoutMs = 30000) const;
    // The "app_init" notice of the process: start-up reached the features. The process of a
    // record is told by its "STARTING" record before it, so the notices are counted.
    int appInitCount() const;

private:
    QTemporaryDir m_programs;
    QTemporaryDir m_app;
    QString m_name;
};

// Waits for a window of the process and closes it; false when none came in time.
bool closeDialogOf(qint64 pid, int timeoutMs = 30000);

// Ends the process (SIGTERM) and waits for it.
void stop(QProcess &process);

} // namespace apptest
