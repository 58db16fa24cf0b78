// The page thumbnails: items by page key, pictures fetched while painting, marks painted into them.
#include <ppt/cpptthumbnailview.h>

#include "thumbnailrules.h"

#include <ppt/canpublishflagbtn.h>

#include <common/filedownloaderctrl.h>
#include <common/pictures.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Shows one clickable thumbnail per courseware page and reports a click as a page number. Setters
// mostly store state; showing the strip rebuilds the items when the courseware id has changed.
// Painting then requests pictures for items that have come into view, and each arriving picture is
// matched to its item by page key, rounded, painted with its marks and handed to the button. As
// marks become part of the pixels, a change of selection or published state shows only once that
// page's picture has been requested again and has arrived.
constexpr int ItemWidth = 112;
constexpr int ItemHeight = 84;
constexpr int ExpandedWidth = 122;
constexpr int CollapsedWidth = 10;
constexpr int ScrollBarX = 114;

const QString DefaultPicture = QStringLiteral(":res/ppt/instruments-icons/defaultpptnail.png");
const QString PageBadge = QStringLiteral(":/res/ppt/instruments-icons/page.png");
const QString CurrentMark = QStringLiteral(":/res/ppt/instruments-icons/select.png");
const QString QuestionBadge = QStringLiteral(":/res/ppt/instruments-icons/canpublish.png");

void reportFlag(const QStringList &keys, const QList<QVariant> &values)
{
    // Keys and values are parallel lists: the value at an index belongs to the key at the same
    // index, so both must grow together.
    CoreKit::Instance()->logReport(keys, values, QStringLiteral("FLAG"));
}

} // namespace

CPptThumbnailView::CPptThumbnailView(const QString &image, int borderWidth, int borderHeight, int width, int height,
                                     int orientation, QWidget *parent)
    : CCscrollBarWidget(image, borderWidth, borderHeight, width, height, Qt::Orientation(orientation), parent)
{
    // The container sets its items 10 pixels into its item area; the area starts 10 pixels left
    // of the strip so that the 112-pixel thumbnails stand at its left edge and end before the
    // scroll bar at 114.
    setContentMargins(-10, 10, 0, 0);
    setCollapsed(true);
    m_pDownloader = new FileDownloaderCtrl(this);
    connect(m_pDownloader, &FileDownloaderCtrl::downloadedFinished, this, &CPptThumbnailView::slot_pictureArrived);
    m_questionPages.clear();
    m_publishedPages.clear();
}

CPptThumbnailView::~CPptThumbnailView()
{
    // Cut off first, so that no picture can reach the slot during teardown. Deleting the
    // downloader here also takes it out of the widget's children, so it is not deleted a second
    // time.
    m_pDownloader->disconnect();
    delete m_pDownloader;
}

void CPptThumbnailView::setCurrentPage(int page)
{
    // Stores the number only. The visible mark moves in updatePageNum, or is set when the items
    // are built.
    m_nCurrentPage = page;
}

void CPptThumbnailView::setPageCount(int count)
{
    // Takes effect at the next build of the items, so it has to be set before updatePptThumnail
    // sees a new courseware id; a new count under the same id builds nothing.
    m_nPageCount = count;
}

void CPptThumbnailView::setCurrentCoursewareId(const QString &id)
{
    m_strCoursewareId = id;
}

void CPptThumbnailView::setCoursewareRoot(const QString &root)
{
    m_strCoursewareRoot = root;
}

void CPptThumbnailView::setInterActivePPt(bool interactive)
{
    m_bIsInterActivePPt = interactive;
}

void CPptThumbnailView::setQuestionPages(const QMap<int, QString> &pages)
{
    // Maps a page number to its question type. The header's "can publish" count is written once,
    // when the header is built, so the map must be in place before that.
    m_questionPages = pages;
}

bool CPptThumbnailView::isCollapsed() const
{
    return m_bCollapsed;
}

QString CPptThumbnailView::publishedText() const
{
    // Published pages come first, then question pages: 2 published out of 5 gives "2/5". A page
    // listed twice in the vector counts twice.
    return tr("already published:%1/%2").arg(m_publishedPages.size()).arg(m_questionPages.size());
}

void CPptThumbnailView::setPublishedPages(const QVector<int> &pages)
{
    // Stored before the early return, so the list is kept even while the courseware is not
    // interactive.
    m_publishedPages = pages;
    if (!m_bIsInterActivePPt)
        return;
    if (m_pPublishedLabel)
        m_pPublishedLabel->setText(publishedText());
    // The "published" caption is painted into the picture, so the current page's picture is
    // fetched again to show it. Pages count from 1, and lower values mean there is no current
    // page.
    if (m_nCurrentPage >= 1)
        requestPicture(m_nCurrentPage);
}

void CPptThumbnailView::setCollapsed(bool collapsed)
{
    m_bCollapsed = collapsed;
    setViewWidth(collapsed ? CollapsedWidth : ExpandedWidth);
    setBackgroundHidden(collapsed);
    setLayoutFlag(!collapsed);
    if (QScrollBar *bar = scrollBar()) {
        if (collapsed) {
            bar->hide();
        } else {
            updateScrollBar();
            bar->move(ScrollBarX, 0);
        }
    }
    // The header exists only after an interactive courseware has been built; otherwise these
    // pointers are null and there is nothing to switch.
    if (m_pHeaderWidget && m_pPublishedLabel && m_pCanPublishLabel) {
        m_pHeaderWidget->setVisible(!collapsed);
        m_pPublishedLabel->setVisible(!collapsed);
        m_pCanPublishLabel->setVisible(!collapsed);
    }
    setSeparatorUnderExtraWidget(!collapsed);
    update();
}

void CPptThumbnailView::setViewShow(bool show)
{
    if (show) {
        CoreKit::Instance()->logReport_ACTION({QStringLiteral("CPptThumbnailView::setViewShow"),
                                               QStringLiteral("CPptThumbnailView::m_pSwitchBtn BtnClicked ")});
        // The strip is widened before the items are built, marked and scrolled, so the scroll
        // position is worked out for the open strip.
        setCollapsed(false);
        updatePptThumnail();
        updatePageNum(m_nCurrentPage);
        // Needed although updatePageNum scrolls too: freshly built items already carry the mark on
        // the current page, so that call returns early without scrolling.
        setSelectPageShow(m_nCurrentPage);
    } else {
        CoreKit::Instance()->logReport_ACTION({QStringLiteral("CPptThumbnailView::setViewShow"),
                                               QStringLiteral("CPptThumbnailView::m_pSwitchBtnHide BtnClicked ")});
        setCollapsed(true);
    }
}

void CPptThumbnailView::updatePptThumnail()
{
    reportFlag({QStringLiteral("function")}, {QStringLiteral("CPptThumbnailView::updatePptThumnail")});
    // Opening the strip again for the same courseware keeps its items and the pictures already
    // loaded.
    if (m_strBuiltCoursewareId == m_strCoursewareId)
        return;
    m_strBuiltCoursewareId = m_strCoursewareId;
    clearPageItems();
    // Pictures still on their way belong to the old courseware, whose keys the new items reuse.
    m_pDownloader->disconnect();
    // Deletion waits for the event loop, so the old downloader may be replaced even in a call
    // chain that one of its own signals started.
    m_pDownloader->deleteLater();
    m_pDownloader = new FileDownloaderCtrl(this);
    connect(m_pDownloader, &FileDownloaderCtrl::downloadedFinished, this, &CPptThumbnailView::slot_pictureArrived);

    if (m_bIsInterActivePPt)
        buildPublishHeader();
    for (int page = 1; page <= m_nPageCount; ++page) {
        auto *button = new CanPublishFlagBtn(this);
        const QString key = thumbnailrules::itemKey(page);
        button->setBtnID(key);
        // The mark is set before any picture is requested, because paintMarks reads it from the
        // button when the picture arrives.
        button->setSelect(page == m_nCurrentPage);
        // The widget is the connection's context and the button its sender, so the captured
        // pointers are not used after either has been destroyed.
        connect(button, &ClickableLabel::click, this, [this, button] { slot_pptBtnClicked(button); });
        button->resize(ItemWidth, ItemHeight);
        addPageItem(key, button, false);
    }
    clearCurrent();
}

void CPptThumbnailView::addPageItem(const QString &key, QWidget *item, bool fit)
{
    addItemWidget(key, item, fit);
    // Pending pages are those whose first picture has not been requested yet. The number comes
    // from the button's id, so the id must be set before the item is added.
    if (auto *label = qobject_cast<ClickableLabel *>(item))
        m_pendingPages.insert(label->getBtnID().toInt());
}

void CPptThumbnailView::clearPageItems()
{
    clearAllWidget();
    m_pendingPages.clear();
    removeExtraWidget();
    // Nulling these makes setCollapsed and setPublishedPages pass over a header that has been
    // taken out.
    m_pHeaderWidget = nullptr;
    m_pPublishedLabel = nullptr;
    m_pCanPublishLabel = nullptr;
}

void CPptThumbnailView::buildPublishHeader()
{
    m_pHeaderWidget = nullptr;
    m_pPublishedLabel = nullptr;
    m_pCanPublishLabel = nullptr;

    auto *header = new QWidget(this);
    header->setFixedSize(ItemWidth, 60);
    header->setContentsMargins(0, 0, 0, 0);
    // The layout is installed on the header and takes over both rows; the labels are the header's
    // children and go with it.
    auto *rows = new QVBoxLayout(header);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);

    QFont font(totalcommon::getDefaultFontFamily(), 10);
    font.setBold(true);
    m_pCanPublishLabel = new QLabel(header);
    m_pCanPublishLabel->setFont(font);
    m_pCanPublishLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pCanPublishLabel->setText(tr("can publish:%1").arg(m_questionPages.size()));
    first->addWidget(m_pCanPublishLabel);
    m_pPublishedLabel = new QLabel(header);
    m_pPublishedLabel->setFont(font);
    m_pPublishedLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pPublishedLabel->setText(publishedText());
    second->addWidget(m_pPublishedLabel);

    m_pHeaderWidget = header;
    setExtraWidget(header, 0, false);
}

CanPublishFlagBtn *CPptThumbnailView::pageButton(int page) const
{
    // Gives null for a page without an item, so callers can pass a page number that is out of
    // range or 0.
    return qobject_cast<CanPublishFlagBtn *>(items().value(thumbnailrules::itemKey(page), nullptr));
}

void CPptThumbnailView::updatePageNum(int page)
{
    reportFlag({QStringLiteral("function"), QStringLiteral("page")},
               {QStringLiteral("CPptThumbnailView::updatePageNum"), page});
    // With no mark yet, any page gets one (0 is no page).
    int old = 0;
    // The old page is read from the buttons' own marks, not from m_nCurrentPage, which may already
    // hold the new number.
    for (auto it = items().cbegin(); it != items().cend(); ++it) {
        auto *button = qobject_cast<CanPublishFlagBtn *>(it.value());
        if (button && button->getSelect())
            old = it.key().toInt();
    }
    if (page == old)
        return;
    CanPublishFlagBtn *oldButton = pageButton(old);
    CanPublishFlagBtn *newButton = pageButton(page);
    if (oldButton)
        oldButton->setSelect(false);
    // Going from page 3 to 5 unmarks 3, marks 5, then requests 5 and after it 3: one picture gains
    // the mark, the other loses it. If the new page has no item, the old one still loses its mark.
    if (newButton) {
        newButton->setSelect(true);
        requestPicture(page);
    }
    if (oldButton)
        requestPicture(old);
    setSelectPageShow(page);
}

void CPptThumbnailView::setSelectPageShow(int page)
{
    reportFlag({QStringLiteral("function"), QStringLiteral("page")},
               {QStringLiteral("CPptThumbnailView::setSelectPageShow"), page});
    if (page < 1)
        return;
    const int count = items().size();
    const QWidget *first = count > 0 ? items().first() : nullptr;
    if (count > 0 && !first)
        return;
    QScrollBar *bar = scrollBar();
    if (!bar)
        return;
    // The first item's height stands for all of them, which holds because each is built at the
    // same size. A negative result means the bar stays where it is.
    const int value =
        thumbnailrules::scrollValueFor(count, first ? first->height() : 0, spacing(), itemAreaHeight(), page);
    if (value >= 0)
        bar->setValue(value);
}

void CPptThumbnailView::setViewGeometry(int x, int y, int, int height)
{
    // The width passed in is ignored, since setCollapsed alone decides between the narrow and the
    // wide strip.
    setViewHeight(height);
    move(x, y);
}

void CPptThumbnailView::requestPicture(int page)
{
    const QString address =
        thumbnailrules::pictureAddress(m_strCoursewareRoot, m_strCoursewareId, page, m_bIsInterActivePPt);
    // Taken off the pending set before the download starts, so repaints during the wait do not
    // request the same page again. The key passed along comes back as oSign and finds the item.
    m_pendingPages.remove(page);
    m_pDownloader->download(thumbnailrules::downloaderInput(address), thumbnailrules::itemKey(page));
}

void CPptThumbnailView::paintEvent(QPaintEvent *event)
{
    // Items may be half removed while the container is clearing, so they are not walked or drawn
    // then.
    if (isClearingAll())
        return;
    CCscrollBarWidget::paintEvent(event);
    // Collect first: a request must not run while the map is being walked.
    QList<int> due;
    for (auto it = items().cbegin(); it != items().cend(); ++it) {
        QWidget *item = it.value();
        if (!item)
            break;
        // The position is taken relative to this widget, so scrolling changes it, and pages out of
        // view wait until a later paint finds them on screen.
        const QRect area(item->mapTo(this, QPoint()), item->size());
        if (!thumbnailrules::isOnScreen(area.top(), area.bottom(), height()))
            continue;
        auto *label = qobject_cast<ClickableLabel *>(item);
        const int page = it.key().toInt();
        if (label && !label->getIcon(ClickableLabel::NormalIcon) && m_pendingPages.contains(page))
            due.append(page);
    }
    for (int page : qAsConst(due))
        requestPicture(page);
}

void CPptThumbnailView::slot_pictureArrived(QVariant oSign, QByteArray oDownloadData)
{
    const QString key = oSign.toString();
    QWidget *item = items().value(key, nullptr);
    // The item may have gone since the request was made; its picture is then dropped.
    if (!item)
        return;
    QPixmap picture;
    // Data that cannot be decoded, including an empty reply, leads to the default picture, so the
    // page still gets an icon and its marks.
    if (picture.loadFromData(oDownloadData))
        picture = picture.scaled(ItemWidth, ItemHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        picture = QPixmap::fromImage(QImage(DefaultPicture));
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, picture.width(), picture.height()), 10, 10);
    QPixmap *clipped = corekit::makeRoundedPixmap(new QPixmap(picture), corners);
    auto *button = qobject_cast<CanPublishFlagBtn *>(item);
    paintMarks(clipped, key.toInt(), button);
    // The button receives the pixmap; without a button nothing else holds it, so it is freed here.
    if (button)
        button->setIcons(clipped, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    else
        delete clipped;
}

void CPptThumbnailView::paintMarks(QPixmap *picture, int page, CanPublishFlagBtn *button) const
{
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QFont font(totalcommon::getDefaultFontFamily(), 10);
    painter.setFont(font);
    painter.setPen(Qt::white);

    const QPixmap badge(PageBadge);
    // Sits flush with the top right corner: a badge 20 pixels wide would start at x = 112 - 20 =
    // 92.
    const QRect badgeArea(ItemWidth - badge.width(), 0, badge.width(), badge.height());
    painter.drawPixmap(badgeArea.topLeft(), badge);
    painter.drawText(badgeArea, Qt::AlignCenter, QString::number(page));
    if (!button)
        return;
    if (button->getSelect())
        painter.drawPixmap(45, 30, QPixmap(CurrentMark));
    if (m_bIsInterActivePPt && m_questionPages.contains(page)) {
        // An unknown type leaves the badge without a caption, while a published page shows
        // "published" in place of its type.
        const QString type = thumbnailrules::knownQuestionType(m_questionPages.value(page));
        QString text = type.isEmpty() ? QString() : tr(type.toUtf8().constData());
        if (m_publishedPages.contains(page))
            text = tr("published");
        const QPixmap questionBadge(QuestionBadge);
        painter.drawPixmap(32, 59, questionBadge);
        painter.drawText(QRect(32, 59, questionBadge.width(), questionBadge.height()), Qt::AlignCenter, text);
    }
}

void CPptThumbnailView::slot_pptBtnClicked(CanPublishFlagBtn *button)
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("CPptThumbnailView::slot_pptBtnClicked"), QStringLiteral("CPptThumbnailView::pPptBtn BtnClicked ")});
    // Set before the signal, so directly connected receivers already see that the page change came
    // from a click. The mark is not moved here; that is left to updatePageNum.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    emit sig_changePptNum(button->getBtnID().toInt());
}
