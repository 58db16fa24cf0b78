// One person in the list of the account's people: the round avatar and the name.
#pragma once

#include <corekit/clickablelabel.h>

#include <QString>

class FileDownloader;

// 168 x 50. The picture is fetched once at construction when an address is given, and shown once
// it is saved as the person's avatar file.
class StudentIconWidget : public ClickableLabel
{
    Q_OBJECT

public:
    StudentIconWidget(QWidget *parent, const QString &avatarUrl, const QString &name, int uid);
    ~StudentIconWidget() override;

    QString name() const { return m_name; }
    QString avatarFile() const { return m_avatarFile; }

private:
    void onDownloaded();

    QString m_avatarFile;
    QString m_name;
    int m_uid;
    FileDownloader *m_pDownloader = nullptr; // a child; only with an address
};
