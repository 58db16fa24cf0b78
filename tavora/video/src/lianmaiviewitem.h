// One row of the co-streaming hands-up list: avatar, name with the stage count, and the button
// that brings the student on stage or ends the co-streaming.
#pragma once

#include <wirelink/handsupuserinfo.h>

#include <QByteArray>
#include <QVariant>
#include <QWidget>

class ClickableLabel;
class FileDownloaderCtrl;
class QLabel;

// The row keeps the student it shows; its avatar is fetched by user id, so that an answer for a
// student the row no longer shows is dropped.
class LianmaiViewItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Width = 260;
    static constexpr int Height = 34;

    explicit LianmaiViewItem(QWidget *parent = nullptr);

    void setUserInfo(const HandsUpUserInfo &info);
    QString userId() const;
    // The stage button's selected state becomes the opposite of the flag.
    void setButtonSelected(bool selected);
    // The flag last given to setButtonSelected (the button shows its opposite).
    bool isButtonSelected() const;
    HandsUpUserInfo userInfo() const { return m_info; }

    // The texts and colours shown, for the list's owner and for tests.
    QString nameText() const;
    QColor nameColor() const;
    QPixmap avatar() const;

    // "%1(%2)" with the nickname cut at its end with an ellipsis so that the whole "(n)" fits the width.
    static QString fittedName(const QString &nickname, int onStageTimes, const QFontMetrics &metrics, int width);

signals:
    void toStageReq(HandsUpUserInfo oInfo, bool bStageUp);

public slots:
    void onTopThreeAvatarDownload(QVariant oSign, QByteArray oDownloadData);

private:
    void showDefaultAvatar();
    void setNameColor(const QColor &color);

    FileDownloaderCtrl *m_pDownloader; // child
    HandsUpUserInfo m_info;
    QLabel *m_pAvatarLabel = nullptr;
    QLabel *m_pNameLabel = nullptr;
    ClickableLabel *m_pStageButton = nullptr;
    QWidget *m_pBackground = nullptr;
};
