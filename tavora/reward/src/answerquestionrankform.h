// The podium of a vote's first three answerers, shown when the vote ends; it closes itself.
#pragma once

#include "topthreebaseform.h"

#include <corekit/popupdialog.h>

#include <wirelink/vote_rank_item.h>

#include <QByteArray>
#include <QTimer>
#include <QVariant>
#include <QVector>

class FileDownloaderCtrl;

// The popup's 730 x 360 over the screen mask, deleted when closed: by its close button or 5000 ms
// after it was made, whatever its downloads do. The places follow the list's order, not the
// entries' ranks; each filled slot's avatar is downloaded with the slot number as its tag.
class AnswerQuestionRankForm : public PopupDialog, public TopThreeBaseForm
{
    Q_OBJECT

public:
    static constexpr int CloseAfterMs = 5000;

    AnswerQuestionRankForm(QVector<vote_rank_item> entries, QString title, QWidget *parent, bool showClose, bool modal);
    ~AnswerQuestionRankForm() override;

    const QVector<vote_rank_item> &entries() const { return m_entries; }

public slots:
    void onTopThreeAvatarDownload(QVariant oSign, QByteArray oDownloadData);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addTopSlot(int slot, bool empty, const QPixmap &picture);

    QVector<vote_rank_item> m_entries;
    QTimer m_closeTimer;
    FileDownloaderCtrl *m_pDownloader = nullptr;
};
