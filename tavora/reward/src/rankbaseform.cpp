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
#include <QSignalBlocker>
#include <QTableWidget>

#include <memory>

namespace {

const QColor kInk(156, 79, 18);

// A column's cell with its alignment, colours and icon, from which the rows' cells are cloned:
// one copy of its values a cell instead of growing them one value at a time.
std::unique_ptr<QTableWidgetItem> columnCell(Qt::Alignment alignment, const QIcon &icon = QIcon())
{
    auto cell = std::make_unique<QTableWidgetItem>();
    if (!icon.isNull())
        cell->setIcon(icon);
    cell->setTextAlignment(int(alignment));
    cell->setBackground(Qt::white);
    cell->setForeground(kInk);
    cell->setText(QStringLiteral(" "));
    return cell;
}

QTableWidgetItem *cellOf(const QTableWidgetItem &column, const QString &text)
{
    QTableWidgetItem *cell = column.clone();
    cell->setText(text);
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
    // The rows' requests go out from the event loop, a batch a turn from the first row on: a long
    // list does not hold the form's making, and what a closed form never asked for is not fetched.
    m_avatarBatches.setInterval(0);
    connect(&m_avatarBatches, &QTimer::timeout, this, &RankBaseForm::requestAvatarBatch);
    if (!m_record.user_list.isEmpty())
        m_avatarBatches.start();
}

void RankBaseForm::requestAvatarBatch()
{
    const int end = qMin(m_nextAvatarRow + AvatarBatch, m_record.user_list.size());
    for (; m_nextAvatarRow < end; ++m_nextAvatarRow)
        m_pDownloader->download(m_record.user_list.at(m_nextAvatarRow).avatar_url, m_nextAvatarRow);
    if (m_nextAvatarRow >= m_record.user_list.size())
        m_avatarBatches.stop();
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
    // Set up empty, the headers hidden first, and the rows added once, so that no header measures
    // its sections while the table is being set up.
    m_pTable = new QTableWidget(0, 3, this);
    // The forms paint the column titles themselves.
    m_pTable->horizontalHeader()->hide();
    m_pTable->verticalHeader()->hide();
    m_pTable->setFixedSize(370, 240);
    m_pTable->move(20, 400);
    m_pTable->setColumnWidth(0, 80);
    m_pTable->setColumnWidth(1, 195);
    m_pTable->setColumnWidth(2, 75);
    m_pTable->setHorizontalHeaderLabels({tr("rank"), tr("name"), tr("score")});
    m_pTable->setShowGrid(false);
    m_pTable->setFrameShape(QFrame::NoFrame);
    m_pTable->setFocusPolicy(Qt::NoFocus);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTable->setAlternatingRowColors(true);
    auto *lines = new KXLineDelegate(m_pTable);
    lines->setParent(m_pTable); // the delegate has no owner of its own
    m_pTable->setItemDelegate(lines);
    // The table's look and its thin scroll bar in one sheet: each sheet of a widget costs a style of
    // its own. The table's declarations apply to it and its parts, as they would alone.
    m_pTable->setStyleSheet(QStringLiteral("*{background-color: #FFFFFF;border-width: 1px;border-bottom-left-radius: "
                                           "10px;border-bottom-right-radius: 10px;}")
                            + UiStyle::ThinScrollBarStyle);
    m_pTable->setIconSize(QSize(32, 32));
    m_pTable->verticalHeader()->setDefaultSectionSize(50);
    m_pTable->horizontalScrollBar()->setEnabled(false);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setRowCount(m_record.user_list.size());

    // Every row starts with the same default avatar and the same star: one picture each.
    const auto rank = columnCell(Qt::AlignCenter);
    const auto name = columnCell(Qt::AlignLeft | Qt::AlignVCenter, roundIcon(QPixmap(QStringLiteral(":/res/default_avatar.png"))));
    const auto count = columnCell(Qt::AlignLeft | Qt::AlignVCenter, QIcon(QStringLiteral(":res/usericon/haixing.png")));
    // Not yet shown: the view reads the cells when it first paints, so the model need not tell it
    // of each one.
    const QSignalBlocker quiet(m_pTable->model());
    for (int row = 0; row < m_record.user_list.size(); ++row) {
        const query_user_info &user = m_record.user_list.at(row);
        m_pTable->setItem(row, 0, cellOf(*rank, QString::number(user.rank)));
        m_pTable->setItem(row, 1, cellOf(*name, user.nickname));
        m_pTable->setItem(row, 2, cellOf(*count, QString::number(user.count)));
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
