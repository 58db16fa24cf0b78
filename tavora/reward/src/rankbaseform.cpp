// The base of the rank lists: the ranks, the table and the rows' avatars.
#include "rankbaseform.h"

#include "rewardrules.h"

#include <reward/roundpixmap.h>

#include <common/filedownloaderctrl.h>

#include <corekit/commonconstants.h>
#include <corekit/datasingleton.h>
#include <corekit/kxlinedelegate.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>

#include <memory>

namespace {

const QColor kInk(156, 79, 18);

QTableWidgetItem *item(const QString &text, Qt::Alignment alignment, const QIcon &icon = QIcon())
{
    auto *cell = new QTableWidgetItem(icon, text);
    cell->setTextAlignment(int(alignment));
    cell->setBackground(Qt::white);
    cell->setForeground(kInk);
    return cell;
}

QIcon roundIcon(const QPixmap &picture)
{
    const std::unique_ptr<QPixmap> round(getRoundPixmap(16, picture));
    return QIcon(*round);
}

} // namespace

RankBaseForm::RankBaseForm(const reward_query_res *record, QWidget *parent, bool modal)
    : PopupDialog(false, false, nullptr, parent, true)
{
    if (record)
        m_record = *record;
    computeRanks();
    if (modal)
        setModel();
    initTable();
    m_bIsStudent = DataSingleton::Instance()->isStudent();

    m_pDownloader = new FileDownloaderCtrl(this);
    connect(m_pDownloader, &FileDownloaderCtrl::downloadedFinished, this, &RankBaseForm::onAvatarDownload);
    for (int row = 0; row < m_record.user_list.size(); ++row)
        m_pDownloader->download(m_record.user_list.at(row).avatar_url, row);
}

RankBaseForm::~RankBaseForm() = default;

void RankBaseForm::computeRanks()
{
    if (m_record.user_list.isEmpty())
        return;
    const QVector<int> ranks = rewardrules::denseRanks(m_record.user_list);
    for (int i = 0; i < ranks.size(); ++i)
        m_record.user_list[i].rank = ranks.at(i);
    m_record.user_rank =
        rewardrules::ownRank(m_record.user_list, ranks, Mirrow::getInstance()->m_pJoinRoomInfo->user_id, m_record.user_rank);
}

void RankBaseForm::initTable()
{
    m_pTable = new QTableWidget(m_record.user_list.size(), 3, this);
    m_pTable->setFixedSize(370, 240);
    m_pTable->move(20, 400);
    m_pTable->verticalScrollBar()->setStyleSheet(UiStyle::ThinScrollBarStyle);
    m_pTable->setColumnWidth(0, 80);
    m_pTable->setColumnWidth(1, 195);
    m_pTable->setColumnWidth(2, 75);
    m_pTable->setHorizontalHeaderLabels({tr("rank"), tr("name"), tr("score")});
    // The forms paint the column titles themselves.
    m_pTable->horizontalHeader()->hide();
    m_pTable->verticalHeader()->hide();
    m_pTable->setShowGrid(false);
    m_pTable->setFrameShape(QFrame::NoFrame);
    m_pTable->setFocusPolicy(Qt::NoFocus);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTable->setAlternatingRowColors(true);
    auto *lines = new KXLineDelegate(m_pTable);
    lines->setParent(m_pTable); // the delegate has no owner of its own
    m_pTable->setItemDelegate(lines);
    m_pTable->setStyleSheet(QStringLiteral("background-color: #FFFFFF;border-width: 1px;border-bottom-left-radius: "
                                           "10px;border-bottom-right-radius: 10px;"));
    m_pTable->setIconSize(QSize(32, 32));
    m_pTable->verticalHeader()->setDefaultSectionSize(50);
    m_pTable->horizontalScrollBar()->setEnabled(false);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Every row starts with the same default avatar and the same star: one picture each.
    const QIcon defaultAvatar = roundIcon(QPixmap(QStringLiteral(":/res/default_avatar.png")));
    const QIcon star(QStringLiteral(":res/usericon/haixing.png"));
    for (int row = 0; row < m_record.user_list.size(); ++row) {
        const query_user_info &user = m_record.user_list.at(row);
        m_pTable->setItem(row, 0, item(QString::number(user.rank), Qt::AlignCenter));
        m_pTable->setItem(row, 1, item(user.nickname, Qt::AlignLeft | Qt::AlignVCenter, defaultAvatar));
        m_pTable->setItem(row, 2, item(QString::number(user.count), Qt::AlignLeft | Qt::AlignVCenter, star));
    }
}

void RankBaseForm::setRowAvatar(int row, const QPixmap &picture)
{
    if (QTableWidgetItem *name = m_pTable->item(row, 1))
        name->setIcon(roundIcon(picture));
}

void RankBaseForm::paintTitles(QPainter &painter, const int (&columnX)[3], int y, QPoint titleAt)
{
    QFont columns(totalcommon::getDefaultFontFamily());
    columns.setPixelSize(16);
    painter.setFont(columns);
    painter.setPen(kInk);
    const QString titles[] = {tr("rank"), tr("name"), tr("score")};
    for (int i = 0; i < 3; ++i)
        painter.drawText(columnX[i], y, titles[i]);
    if (m_title.isEmpty())
        return;
    QFont title(totalcommon::getDefaultFontFamily());
    title.setPixelSize(20);
    title.setWeight(70);
    painter.setFont(title);
    painter.drawText(titleAt, m_title);
}

QPixmap RankBaseForm::pictureOf(const QByteArray &data)
{
    QPixmap picture;
    if (!data.isEmpty())
        picture.loadFromData(data);
    return picture;
}

void RankBaseForm::onAvatarDownload(QVariant oSign, QByteArray oDownloadData)
{
    bool isRow = false;
    const int row = oSign.toInt(&isRow);
    if (!isRow || row < 0 || row >= m_pTable->rowCount())
        return;
    const QPixmap picture = pictureOf(oDownloadData);
    if (!picture.isNull())
        setRowAvatar(row, picture);
}
