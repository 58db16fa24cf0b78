#include <video/lianmaiviewlist.h>

#include <wirelink/publicclassqueryhandsupuserlist.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The page size of the owner's hands-up requests.
constexpr int kPageSize = 20;

} // namespace

LianmaiViewList::LianmaiViewList()
    : QWidget(nullptr)
    , m_pList(new QListWidget(this))
    , m_pPageLabel(new QLabel(this))
    , m_pPrevious(new QPushButton(QStringLiteral("<"), this))
    , m_pNext(new QPushButton(QStringLiteral(">"), this))
{
    qRegisterMetaType<HandsUpUserInfo>("HandsUpUserInfo");
    auto *stop = new QPushButton(tr("stop"), this);
    auto *pages = new QHBoxLayout;
    pages->addWidget(m_pPrevious);
    pages->addWidget(m_pPageLabel, 1, Qt::AlignCenter);
    pages->addWidget(m_pNext);
    pages->addWidget(stop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pList, 1);
    layout->addLayout(pages);

    // The record names no page: the page asked for is the one its answer shows.
    connect(m_pPrevious, &QPushButton::clicked, this, [this] { emit queryPage(--m_page); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { emit queryPage(++m_page); });
    connect(stop, &QPushButton::clicked, this, &LianmaiViewList::stopLianmaiTask);
    resetPage();
}

void LianmaiViewList::setUserList(const PublicClassQueryHandsUpUserList &record)
{
    m_users = record.user_list;
    m_selected = QVector<bool>(m_users.size(), false);
    for (int i = 0; i < m_users.size(); ++i)
        m_selected[i] = m_users[i].is_on_stage;
    m_pageCount = qMax(1, int((record.total_num + kPageSize - 1) / kPageSize));
    rebuildRows();
}

void LianmaiViewList::resetPage()
{
    m_page = 1;
    m_pageCount = 1;
    m_users.clear();
    m_selected.clear();
    rebuildRows();
}

void LianmaiViewList::setUserSelected(bool selected, QString userId)
{
    for (int i = 0; i < m_users.size(); ++i) {
        if (m_users[i].user_id == userId) {
            m_selected[i] = selected;
            rebuildRows();
            return;
        }
    }
}

int LianmaiViewList::currentPage() const
{
    return m_page;
}

QVector<HandsUpUserInfo> LianmaiViewList::shownUsers() const
{
    return m_users;
}

bool LianmaiViewList::isUserSelected(const QString &userId) const
{
    for (int i = 0; i < m_users.size(); ++i) {
        if (m_users[i].user_id == userId)
            return m_selected[i];
    }
    return false;
}

void LianmaiViewList::rebuildRows()
{
    m_pList->clear();
    for (int i = 0; i < m_users.size(); ++i) {
        const HandsUpUserInfo user = m_users[i];
        const bool selected = m_selected[i];
        auto *item = new QListWidgetItem(m_pList);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(6, 2, 6, 2);
        line->addWidget(new QLabel(user.nickname, row), 1);
        auto *button = new QPushButton(selected ? tr("down") : tr("up"), row);
        button->setObjectName(QStringLiteral("stageButton"));
        line->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, user, selected] { emit toStageReq(user, !selected); });
        item->setSizeHint(row->sizeHint());
        m_pList->setItemWidget(item, row);
    }
    m_pPageLabel->setText(QStringLiteral("%1/%2").arg(m_page).arg(m_pageCount));
    m_pPrevious->setEnabled(m_page > 1);
    m_pNext->setEnabled(m_page < m_pageCount);
}
