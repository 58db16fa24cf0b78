// The base of the rank lists: its copy of the server's list with the ranks computed anew, and the table.
#pragma once

#include <corekit/popupdialog.h>

#include <wirelink/reward_query_res.h>

#include <QByteArray>
#include <QIcon>
#include <QTimer>
#include <QVariant>

class FileDownloaderCtrl;
class QPainter;
class QTableWidget;

// A frameless pop-up over the screen mask of its parent's window. The copy's ranks are dense
// ranks of the list's order and its own rank the one found after the head (the server's when
// none). One table row per entry: the rank, the avatar and nickname, the stars; each row's avatar
// is downloaded with the row number as its tag, the default avatar standing until it comes. The
// rows' requests are sent from the event loop once the form is made, AvatarBatch rows a turn in
// the rows' order.
class RankBaseForm : public PopupDialog
{
    Q_OBJECT

public:
    static constexpr int AvatarBatch = 25;

    RankBaseForm(const reward_query_res *record, QWidget *parent, bool modal);
    ~RankBaseForm() override;

    const reward_query_res &record() const { return m_record; }
    QTableWidget *table() const { return m_pTable; }
    bool isStudent() const { return m_bIsStudent; }
    // The rows whose avatars have been asked for so far, from the first.
    int avatarsRequested() const { return m_nextAvatarRow; }

public slots:
    // A downloaded avatar by its tag: a row's number sets that row's avatar; any other tag, no
    // data or a picture that does not decode changes nothing.
    virtual void onAvatarDownload(QVariant oSign, QByteArray oDownloadData);

protected:
    // The row's avatar, round (radius 16), on its name; a row without an item is left alone.
    void setRowAvatar(int row, const QPixmap &picture);
    // The column titles (16 px) with their left ends at x and their base line at y, and the popup's
    // title when it is set (20 px, weight 70) at titleAt, in the lists' brown.
    void paintTitles(QPainter &painter, const int (&columnX)[3], int y, QPoint titleAt);
    // The picture of the bytes, or a null one.
    static QPixmap pictureOf(const QByteArray &data);

    reward_query_res m_record;
    QTableWidget *m_pTable = nullptr;
    FileDownloaderCtrl *m_pDownloader = nullptr;
    bool m_bIsStudent = false;

private:
    void computeRanks();
    void initTable();
    void requestAvatarBatch();

    QTimer m_avatarBatches;
    int m_nextAvatarRow = 0;
};
