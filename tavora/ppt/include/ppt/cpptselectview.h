// The courseware list: one tile per courseware, interactive courseware, video and audio of the
// lesson, then the button that opens the cloud disk.
#pragma once

#include <common/ccscrollbarwidget.h>

#include <wirelink/coursewareinfo.h>
#include <wirelink/getmediainfo.h>
#include <wirelink/getpptinfo.h>

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class CMediaClickable;
class ClickableLabel;
class FileDownloaderCtrl;
class QMutex;

// Tiles are kept by key: a kind prefix and the resource's id ("0ppt" both courseware kinds,
// "1ved" videos, "2aud" audios), so that the base's key order lists courseware, then videos, then
// audios, each kind in id order. Every fill removes the tiles whose ids are gone and adds tiles
// for new ids; a tile that stays keeps its name, picture and selection.
//
// The maps are keyed by the records' ids. An interactive courseware's current page, step and
// inner index are its record's extra1, extra2 and extra3, which the courseware feature keeps.
//
// The list and selection operations and savePptStatus hold one non-recursive lock for their whole
// run, and sig_updatePptInfo and sig_savePptStatus are emitted under it: their receivers must not
// call back into one of those operations. The two change signals of a click come after the lock
// is released.
class CPptSelectView : public CCscrollBarWidget
{
    Q_OBJECT

public:
    // All seven go to the base unchanged; orientation as Qt::Orientation (2 vertical).
    CPptSelectView(const QString &background, int borderWidth, int borderHeight, int width, int height,
                   int orientation, QWidget *parent = nullptr);
    ~CPptSelectView() override;

    void setCoursewareRoot(const QString &root);
    void setCurrentCoursewareId(const QString &id);

    // whiteboardShown: no new tile is marked while the board shows the whiteboard.
    void setPptList(bool whiteboardShown, QMap<QString, ppt> ppts);
    void setCoursewareList(bool whiteboardShown, QMap<QString, coursewareInfo> coursewares);
    void setMediaList(QMap<QString, audio> audios, QMap<QString, video> videos);

    // Marks the courseware's tile and unmarks the one marked before; sig_updatePptInfo for the
    // courseware found (in the first map, else in the second, which has no tiles).
    void selectPpt(const QString &id, const QMap<QString, ppt> &first, const QMap<QString, ppt> &second);
    void selectCourseware(const QString &id, const QMap<QString, coursewareInfo> &coursewares);
    void savePptStatus(const QString &id, int page, int step, int innerIndex);
    // Draws a tile's picture again from its stored thumbnail, with the mark of its selection.
    void refreshItemIcon(const QString &key);

    // The part after the last slash or backslash; a name without one whole.
    static QString fileNameOf(const QString &path);

signals:
    void sig_changePpt(QString strPptID, int nPage, int nStep, int innerIndex, int nTotalPage, QString strPptName);
    void sig_changePptUrl(QString strUrl, bool bInterPpt);
    void sig_changeMedia(int nType, QString strUrl, QString strName, QString strID);
    void sig_updatePptInfo(QString pptID, int nPptPageCounts, int nCurrentPage, int nCurrentStep, int innerIndex,
                           bool bInterPpt);
    void sig_savePptStatus(QString strPptID, int nPage, int nStep, int innerIndex);
    void sig_cloudDiskClicked();

private slots:
    void slot_downloadedFinished(QVariant oSign, QByteArray oDownloadData);
    void slot_cloudDiskBtnClicked();

private:
    enum class Kind { Ppt, Courseware, Video, Audio };

    CMediaClickable *tile(const QString &key) const;
    CMediaClickable *addTile(const QString &key, const QString &id, Kind kind, bool selected);
    QSet<QString> wantedCoursewareKeys() const;
    void pruneTiles(const QStringList &prefixes, const QSet<QString> &wanted);
    void placeScrollBar();
    void redrawTile(const QString &key);
    void renewTilePicture(const QString &key, const QString &pictureUrl);
    QString selectedKey() const;
    QString pptPictureUrl(const QString &pptId) const;
    static QString coursewarePictureUrl(const coursewareInfo &courseware);

    void pptClicked(CMediaClickable *tile);
    void coursewareClicked(CMediaClickable *tile);
    void mediaClicked(CMediaClickable *tile, int type);

    QMutex *m_pLock = nullptr; // owned
    ClickableLabel *m_pCloudDiskBtn = nullptr;
    FileDownloaderCtrl *m_pDownloader = nullptr; // owned
    QString m_strCoursewareRoot;
    QString m_strCurrentCoursewareId;
    QMap<QString, ppt> m_pptInfos;
    QMap<QString, coursewareInfo> m_coursewareInfos;
};
