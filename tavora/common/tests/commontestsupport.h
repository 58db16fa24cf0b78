// Helpers of the shared utilities' tests: files with chosen times, a notification recorder, the
// ini file of the test process.
#pragma once

#include <pulsekit/mediator.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace commontest {

// Writes the file (with its folders) and gives it the modification time.
void writeFile(const QString &path, const QDateTime &modified = QDateTime());

// The file names in the folder, sorted.
QStringList fileNames(const QString &folder);

// A key of the shared ini file for the scope of the object; removed again afterwards.
class IniValue
{
public:
    IniValue(const QString &key, const QVariant &value);
    ~IniValue();

private:
    QString m_key;
};

// Records the notifications of the given names, with a reader of each body, while it lives.
class NotificationRecorder : public Mediator
{
public:
    using BodyReader = std::function<QString(void *)>;
    explicit NotificationRecorder(const QStringList &names, BodyReader reader = {});
    ~NotificationRecorder() override;

    void handleNotification(INotification *notification) override;

    QStringList seen; // "name" or "name:body"

private:
    BodyReader m_reader;
};

} // namespace commontest
