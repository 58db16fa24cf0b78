// Helpers of the shared utilities' tests: files with chosen times and the ini file of the test process.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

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

} // namespace commontest
