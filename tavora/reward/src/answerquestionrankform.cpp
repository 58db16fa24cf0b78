// The podium of a vote's first three answerers: the slots, their avatars, the painting and the timed close.
#include "answerquestionrankform.h"

#include "rewardrules.h"

#include <common/filedownloaderctrl.h>

#include <corekit/totalcommon.h>

#include <QPainter>

AnswerQuestionRankForm::AnswerQuestionRankForm(QVector<vote_rank_item> entries, QString title, QWidget *parent,
                                               bool showClose, bool modal)
    : PopupDialog(false, false, nullptr, parent, true)
    , m_entries(entries)
{
    if (modal)
        setModel();
    setAttribute(Qt::WA_DeleteOnClose);
    if (showClose)
        drawCloseButton(QStringLiteral(":/res/rank/close.png"), 385, 85);
    setTitle(title);

    const QPixmap defaultAvatar(QStringLiteral(":/res/default_avatar.png"));
    for (int slot = 0; slot < rewardrules::PodiumSlots; ++slot)
        addTopSlot(slot, !rewardrules::slotFilled(slot, m_entries.size()), defaultAvatar);

    m_pDownloader = new FileDownloaderCtrl(this);
    // Connected before the first request, so that no result can arrive unheard.
    connect(m_pDownloader, &FileDownloaderCtrl::downloadedFinished, this, &AnswerQuestionRankForm::onTopThreeAvatarDownload);
    for (int i = 0; i < m_entries.size(); ++i)
        m_pDownloader->download(m_entries.at(i).avatar_url, i);

    m_closeTimer.setSingleShot(true);
    m_closeTimer.setTimerType(Qt::PreciseTimer); // the whole time, not 5 % less
    connect(&m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    m_closeTimer.start(CloseAfterMs);
}

AnswerQuestionRankForm::~AnswerQuestionRankForm() = default;

void AnswerQuestionRankForm::addTopSlot(int slot, bool empty, const QPixmap &picture)
{
    // The nickname is looked up for a filled slot only: with two entries, at(2) would be out of
    // range.
    const rewardrules::SlotLayout layout = rewardrules::answerSlot(slot, empty);
    addSlotLabel(this, slot, empty, false, layout.medal, picture, empty ? QString() : m_entries.at(slot).nickname,
                 layout.slotPos, layout.namePos);
}

void AnswerQuestionRankForm::onTopThreeAvatarDownload(QVariant oSign, QByteArray oDownloadData)
{
    // Without data the slot keeps its default avatar.
    if (oDownloadData.isEmpty())
        return;
    // toInt() gives 0 for a tag that is no number, which would pass for the first slot without
    // this flag.
    bool isSlot = false;
    const int slot = oSign.toInt(&isSlot);
    QPixmap picture;
    if (!isSlot || !picture.loadFromData(oDownloadData))
        return;
    updateAvatar(picture, slot, false);
}

void AnswerQuestionRankForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/rank/rank_some_question_rank_bg.png")));
    if (m_title.isEmpty())
        return;
    QFont title(totalcommon::getDefaultFontFamily());
    title.setPixelSize(16);
    painter.setFont(title);
    painter.setPen(QColor(156, 79, 18));
    // The y of 120 is the text's baseline, so the letters stand above it.
    painter.drawText(190, 120, m_title);
}
