// The total rank of class types 1 and 3: the podium, the own row, the score badges and the painting.
#include "rankovnform.h"

#include "personalinfo.h"
#include "rewardrules.h"

#include <common/filedownloaderctrl.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <mirrow/mirrow.h>

#include <QPainter>

namespace {

QPixmap defaultAvatar()
{
    return QPixmap(QStringLiteral(":/res/default_avatar.png"));
}

} // namespace

// The base constructor must have run first: the podium loop reads the ranks it computed into
// m_record, and addTopSlot() also touches the base's table. The layout follows the caller's
// isStudent, kept in m_bStudent, not the base's own m_bIsStudent.
RankOVNForm::RankOVNForm(const reward_query_res *record, QString title, QWidget *parent, bool showClose, bool modal,
                         bool isStudent)
    : RankBaseForm(record, parent, modal)
    , m_bStudent(isStudent)
{
    setFixedSize(450, 650);
    if (showClose)
        drawCloseButton(QStringLiteral(":/res/rank/close.png"), 375, 85);
    setTitle(title);
    if (m_bStudent)
        addPersonalInfo();
    const int entries = m_record.user_list.size();
    for (int slot = 0; slot < rewardrules::PodiumSlots; ++slot) {
        const bool empty = !rewardrules::slotFilled(slot, entries);
        // Kept for onAvatarDownload(), which needs it again when the real avatar comes. With
        // counts 9, 9, 7 the ranks are 1, 1, 2, so slots 0 and 1 store true and slot 2 false. An
        // empty slot gets no key and reads as false.
        if (!empty)
            m_sharesFirst.insert(slot, m_record.user_list.at(slot).rank == 1);
        addTopSlot(defaultAvatar(), slot, empty);
    }
    if (m_bStudent)
        m_pDownloader->download(Mirrow::getInstance()->m_pJoinRoomInfo->avatar_url, OwnAvatarTag);
}

RankOVNForm::~RankOVNForm() = default;

void RankOVNForm::addPersonalInfo()
{
    m_pPersonalInfo = new PersonalInfo(m_record.user_rank, defaultAvatar(), Mirrow::getInstance()->m_pJoinRoomInfo->nickname,
                                       m_record.user_count, this);
    m_pPersonalInfo->move(20, 310);
    m_pPersonalInfo->show();
}

void RankOVNForm::addTopSlot(const QPixmap &picture, int slot, bool empty)
{
    // The test of empty has to come first, since at(slot) is out of range for a slot without an
    // entry.
    const bool sharesFirst = !empty && m_record.user_list.at(slot).rank == 1;
    const int rank = empty ? 0 : m_record.user_list.at(slot).rank;
    const rewardrules::SlotLayout layout = rewardrules::rankSlot(slot, empty, rank, m_bStudent);
    const QString nickname = empty ? QString() : m_record.user_list.at(slot).nickname;
    addSlotLabel(this, slot, empty, sharesFirst, layout.medal, picture, nickname, layout.slotPos, layout.namePos);
    if (empty)
        return;

    // The stars under the slot.
    auto *badge = new ButtonIcon(60, 20);
    badge->setBackground(QStringLiteral(":res/rank/haixing_score.png"), QPoint(0, 0));
    badge->setText(QString::number(m_record.user_list.at(slot).count), QPoint(18, 2), 10, 34, 12, QColor(188, 62, 2),
                   true, false);
    badge->paint();
    auto *score = new ClickableLabel(this, false);
    score->setIcons(badge, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The height leaves out layout.slotPos.y(), so the badges stay on one line, at 278 for a
    // student and 308 otherwise, though a first place stands 10 pixels higher.
    score->move(layout.slotPos.x() + 14, (m_bStudent ? 150 : 180) + 128);
    score->show();
    setRowAvatar(slot, picture);
}

void RankOVNForm::onAvatarDownload(QVariant oSign, QByteArray oDownloadData)
{
    if (oDownloadData.isNull())
        return;
    // The base reads the same tag as a row number, so tags 0 to 2 change both a table row and a
    // podium slot.
    RankBaseForm::onAvatarDownload(oSign, oDownloadData);
    const QPixmap picture = pictureOf(oDownloadData);
    if (picture.isNull())
        return;
    bool isNumber = false;
    const int tag = oSign.toInt(&isNumber);
    // toInt() gives 0 for a tag that is no number, which would otherwise pass for slot 0.
    if (!isNumber)
        return;
    if (tag == OwnAvatarTag) {
        // Null in a form built without the own row.
        if (m_pPersonalInfo)
            m_pPersonalInfo->setAvatar(picture);
    } else if (tag >= 0 && tag < rewardrules::PodiumSlots) {
        updateAvatar(picture, tag, m_sharesFirst.value(tag));
    }
}

void RankOVNForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/rank/rank_total_rank_bg.png")));
    painter.drawPixmap(20, 370, QPixmap(QStringLiteral(":/res/rank/rank_list_title_yuanjiao.png")));
    paintTitles(painter, {45, 115, 305}, 390, QPoint(185, 120));
}
