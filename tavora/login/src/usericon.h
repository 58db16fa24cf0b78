// The classroom's user badge: the round avatar in its frame, the nickname, and for a student the
// shell icon with the count, for an assistant (and a teacher of class type 2) the "Rank" link.
#pragma once

#include <corekit/imoduleview.h>

#include <QString>
#include <QWidget>

class ClickableLabel;
class FileDownloader;
class QPixmap;

// One a process (module view 12), made by the first getInstance; the user's data come from the
// current room record. 200 x 70; placing it only moves it.
class UserIcon : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    // The one badge; the first call makes it with the parent, later calls ignore the argument.
    static UserIcon *getInstance(QWidget *parent);
    ~UserIcon() override;

    void setUserType(int type);
    void setCount(int count);
    void loadAvatar(const QString &address);
    void setViewGeometry(int x, int y, int width, int height) override;

    ClickableLabel *nameLabel() const { return m_pNameLabel; }
    ClickableLabel *shellIcon() const { return m_pPevra; }
    ClickableLabel *rankText() const { return m_pRankText; }
    bool hasAvatar() const { return m_pAvatar != nullptr; }
    QString countText() const { return m_countText; }

signals:
    void shellIconClicked();
    void rankTextClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit UserIcon(QWidget *parent);
    void onAvatarDownloaded();
    void onPevraClicked();
    void onRankTextClicked();

    QPixmap *m_pAvatar = nullptr; // owned; null until downloaded
    QString m_nickname;
    QString m_countText = QStringLiteral("100");
    FileDownloader *m_pDownloader = nullptr; // a child; null without an address
    ClickableLabel *m_pPevra = nullptr;
    ClickableLabel *m_pRankText = nullptr;
    ClickableLabel *m_pNameLabel = nullptr;
};
