// The co-streaming hands-up list.
#include <video/lianmaiviewlist.h>

#include "lianmairules.h"
#include "lianmaiviewitem.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>

#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// Shows one page of the hands-up list in a fixed set of reused rows, with page buttons and a stop
// button below. setUserList fills the rows and derives the page count; a page click emits
// queryPage and leaves the rows alone until setUserList is called again. A row's stage click
// passes through slot_stageRequested, which re-emits it as toStageReq or shows a short tip. Hidden
// rows keep their old student, so the lookups skip them. The last stage-up click time is static:
// several lists share one click limit.
qint64 LianmaiViewList::s_lastStageUpClickMs = 0;

namespace {

constexpr int PanelHeight = 650;
constexpr int PageButtonWidth = 60;
constexpr int PageButtonHeight = 25;
constexpr int StopWidth = 210;
constexpr int StopHeight = 34;
constexpr int TipMs = 1500;

const char *const ScrollBarStyle =
    "QScrollBar:vertical{width:6px;background:rgba(0,0,0,10%);margin:0px;border:none;}"
    "QScrollBar::handle:vertical{background:rgba(0,0,0,25%);border-radius:4px;min-height:20px;}"
    "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,50%);}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);}";

ClickableLabel *makeTextButton(QWidget *parent, const char *name, ButtonIcon *face)
{
    auto *button = new ClickableLabel(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcons(face, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return button;
}

ButtonIcon *pageFace(const QString &text)
{
    auto *face = new ButtonIcon(PageButtonWidth, PageButtonHeight);
    face->setText(text, QPoint(0, 0), 10, PageButtonWidth, PageButtonHeight, QColor(QStringLiteral("#898989")), true,
                  false);
    face->paint();
    return face;
}

} // namespace

LianmaiViewList::LianmaiViewList()
{
    // The rows' record travels by signal, queued connections and signal spies included.
    qRegisterMetaType<HandsUpUserInfo>("HandsUpUserInfo");
    // The widget is still hidden, so Qt holds the resize event back until the first show;
    // layoutPanel uses parts that do not exist yet at this point.
    resize(ListWidth, PanelHeight);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("rowsArea"));
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setStyleSheet(QStringLiteral("background:transparent"));
    m_pScrollArea->viewport()->setStyleSheet(QStringLiteral("background:transparent"));
    m_pScrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(ScrollBarStyle));
    m_pScrollArea->setGeometry(0, 0, ListWidth, PanelHeight - 90);

    // Made without a parent: setWidget below hands it to the scroll area, which then owns it
    // together with the rows.
    auto *content = new QWidget;
    content->setFixedWidth(ListWidth);
    m_pItemLayout = new QVBoxLayout(content);
    m_pItemLayout->setContentsMargins(10, 10, 10, 10);
    m_pItemLayout->setSpacing(0);
    m_pItemLayout->setAlignment(Qt::AlignHCenter);
    for (int i = 0; i < lianmairules::PageSize; ++i) {
        auto *row = new LianmaiViewItem(this);
        m_pItemLayout->addWidget(row);
        connect(row, &LianmaiViewItem::toStageReq, this,
                [this, row](const HandsUpUserInfo &info, bool bStageUp) { slot_stageRequested(row, info, bStageUp); });
        row->hide();
        m_items.append(row);
    }
    // One stretch after the rows keeps them at the top, however many pages come.
    m_pItemLayout->addStretch();
    m_pScrollArea->setWidget(content);

    m_pPreviousButton = makeTextButton(this, "previousPageButton", pageFace(tr("preBtn")));
    m_pNextButton = makeTextButton(this, "nextPageButton", pageFace(tr("nextBtn")));
    m_pPreviousButton->setEnabled(false);
    m_pNextButton->setEnabled(false);
    connect(m_pPreviousButton, &ClickableLabel::click, this, &LianmaiViewList::slot_previousPage);
    connect(m_pNextButton, &ClickableLabel::click, this, &LianmaiViewList::slot_nextPage);

    auto *stopFace = new ButtonIcon(StopWidth, StopHeight);
    stopFace->setIcon(QPixmap(QStringLiteral(":/res/video/stop_lianmai_task_bg.png"))
                          .scaled(StopWidth, StopHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                      QPoint(0, 0));
    stopFace->setText(tr("stop lianmai"), QPoint(0, 0), 11, StopWidth, StopHeight, QColor(QStringLiteral("#FFFFFF")),
                      true, false);
    stopFace->paint();
    m_pStopButton = makeTextButton(this, "stopLianmaiButton", stopFace);
    connect(m_pStopButton, &ClickableLabel::click, this, &LianmaiViewList::stopLianmaiTask);

    layoutPanel();
    m_pScrollArea->setFixedHeight(PanelHeight - 90);
}

LianmaiViewList::~LianmaiViewList()
{
    // Without a main window the tip has no parent, and then this is what frees it.
    if (m_pTipLabel)
        m_pTipLabel->deleteLater(); // the main window's child, not ours
}

// The vertical places follow the current height: at 650 the rows area takes 570, the page buttons
// stand at y 570 and the stop button at 605 (570 + 25 + 10), ending at 639.
void LianmaiViewList::layoutPanel()
{
    m_pScrollArea->setGeometry(0, 0, ListWidth, height() - 80);
    // The fixed size of the previous call still limits setGeometry, so it has to be renewed for
    // the area to follow the window's height.
    m_pScrollArea->setFixedSize(ListWidth, height() - 80);
    const int y = height() - 80;
    const int x = (width() - 2 * PageButtonWidth - 20) / 2;
    m_pPreviousButton->move(x, y);
    m_pNextButton->move(x + PageButtonWidth + 20, y);
    m_pStopButton->move((width() - StopWidth) / 2, y + PageButtonHeight + 10);
}

void LianmaiViewList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

// Hides the rows first, so a page shorter than the last leaves no old student visible; entries
// beyond the number of rows are dropped. The current page is not read from the record: it stays
// where the page clicks left it unless updatePageButtons corrects it.
void LianmaiViewList::setUserList(const PublicClassQueryHandsUpUserList &record)
{
    for (LianmaiViewItem *row : qAsConst(m_items))
        row->hide();
    for (int i = 0; i < record.user_list.size() && i < m_items.size(); ++i) {
        m_items[i]->setUserInfo(record.user_list.at(i));
        m_items[i]->show();
    }
    m_nPageCount = lianmairules::pageCount(int(record.total_num));
    updatePageButtons();
}

// With a page count of 0 neither page slot can emit queryPage, since the page would have to be at
// least 1 and at most 0.
void LianmaiViewList::resetPage()
{
    m_nCurrentPage = 1;
    m_nPageCount = 0;
    updatePageButtons();
    for (LianmaiViewItem *row : qAsConst(m_items))
        row->hide();
}

void LianmaiViewList::setUserSelected(bool bSelected, QString strUserId)
{
    for (LianmaiViewItem *row : qAsConst(m_items)) {
        // isHidden tells whether the row itself was hidden; isVisible would also be false while
        // the whole panel is not on screen.
        if (!row->isHidden() && row->userId() == strUserId) {
            row->setButtonSelected(bSelected);
            return;
        }
    }
}

QVector<HandsUpUserInfo> LianmaiViewList::shownUsers() const
{
    QVector<HandsUpUserInfo> users;
    for (const LianmaiViewItem *row : m_items) {
        if (!row->isHidden())
            users.append(row->userInfo());
    }
    return users;
}

bool LianmaiViewList::isUserSelected(const QString &userId) const
{
    for (const LianmaiViewItem *row : m_items) {
        if (!row->isHidden() && row->userId() == userId)
            return row->isButtonSelected();
    }
    return false;
}

void LianmaiViewList::updatePageButtons()
{
    const lianmairules::PageButtons buttons = lianmairules::pageButtons(m_nCurrentPage, m_nPageCount);
    m_nCurrentPage = buttons.current;
    m_pPreviousButton->setEnabled(buttons.previous);
    m_pNextButton->setEnabled(buttons.next);
}

// From page 3 of 5 this asks for page 2; on page 1 it asks for page 1 again. The number moves
// before the answer comes, so quick clicks add up.
void LianmaiViewList::slot_previousPage()
{
    if (m_nCurrentPage > 1)
        --m_nCurrentPage;
    if (m_nCurrentPage >= 1 && m_nCurrentPage <= m_nPageCount)
        emit queryPage(m_nCurrentPage);
}

void LianmaiViewList::slot_nextPage()
{
    if (m_nCurrentPage < m_nPageCount)
        ++m_nCurrentPage;
    if (m_nCurrentPage >= 1 && m_nCurrentPage <= m_nPageCount)
        emit queryPage(m_nCurrentPage);
}

void LianmaiViewList::slot_stageRequested(LianmaiViewItem *row, const HandsUpUserInfo &info, bool bStageUp)
{
    // The order matters: a request to end the co-streaming skips takeStageUpClick, so it is not
    // held back and leaves the shared click time untouched.
    if (bStageUp && !lianmairules::takeStageUpClick(&s_lastStageUpClickMs, QDateTime::currentMSecsSinceEpoch())) {
        // Beside the row's right end, in the main window's coordinates.
        const QPoint onScreen = row->mapToGlobal(QPoint(row->width() - 20, -5));
        // Without a main window the point stays in screen coordinates, which fits the parentless
        // tip window that showTip then makes.
        const QWidget *top = DataSingleton::Instance()->m_pTopWidget;
        showTip(tr("Click too fast, please click 2 seconds later"), top ? top->mapFromGlobal(onScreen) : onScreen);
        return;
    }
    emit toStageReq(info, bStageUp);
}

void LianmaiViewList::showTip(const QString &text, const QPoint &point)
{
    // deleteLater waits for the event loop, so the old tip is hidden at once and its signals are
    // cut before the new one appears.
    if (m_pTipLabel) {
        m_pTipLabel->hide();
        m_pTipLabel->disconnect();
        m_pTipLabel->deleteLater();
        m_pTipLabel = nullptr;
    }
    auto *face = new ButtonIcon(90, 40);
    face->setIcon(QPixmap(QStringLiteral(":/res/login/tip_bg.png")).scaled(90, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                  QPoint(0, 0));
    face->setText(text, QPoint(0, 0), 10, 90, 40, QColor(QStringLiteral("#FFFFFF")), true, false);
    face->paint();
    QWidget *top = DataSingleton::Instance()->m_pTopWidget;
    m_pTipLabel = new ClickableLabel(top);
    m_pTipLabel->setObjectName(QStringLiteral("stageUpTip"));
    if (!top)
        m_pTipLabel->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_pTipLabel->setIcons(face, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_pTipLabel->move(point);
    m_pTipLabel->show();
    m_pTipLabel->raise();
    // The timer holds its own tip, not the member: with tips at 0 and 1000 ms, the first timer
    // finds its tip deleted at 1500 and the second tip stays until 2500. Hiding does not free it;
    // the next showTip or the destructor does.
    const QPointer<ClickableLabel> tip(m_pTipLabel);
    QTimer::singleShot(TipMs, this, [tip] {
        if (tip)
            tip->hide();
    });
}
