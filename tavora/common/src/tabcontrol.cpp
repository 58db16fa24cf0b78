/*
 * A row of overlapping picture tabs above a page area, with a white rounded page painted behind
 * it. setTabs builds the tabs, their picture pairs and the page stack anew; m_tabs and
 * m_tabPictures must stay in step, as one index serves both. A press goes through onTabPress to
 * setCurrentIndex, which swaps the pictures, shows the page and raises the tab. Only a press emits
 * tabIndexClicked; setCurrentIndex called from outside does not.
 */
#include <common/tabcontrol.h>

#include <common/bglabel.h>

#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace {

constexpr int kFirstTabX = 15;
constexpr int kTabOverlap = 15;
constexpr int kPageRadius = 20;

// Changes the width alone and keeps the height. A width of 0 or less, such as the -1 that setTabs
// uses for a missing entry, leaves the picture as it is.
QPixmap tabPicture(const QString &path, int width)
{
    const QPixmap picture(path);
    if (picture.isNull() || width <= 0)
        return picture;
    return picture.scaled(width, picture.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TabControl::TabControl(const QSize &pageAreaSize, int margin, QWidget *parent)
    : QWidget(parent)
    , m_pPageArea(new QWidget(this))
    , m_pageAreaSize(pageAreaSize)
    , m_nMargin(margin)
{
    m_pPageArea->resize(pageAreaSize);
    m_pStack = new QStackedLayout(m_pPageArea);
    m_pStack->setContentsMargins(margin, margin, margin, margin);
}

void TabControl::setTabs(const QStringList &titles, const QVector<int> &widths, const QList<QWidget *> &pages,
                         int pointSize)
{
    // Later, not at once: the tab being pressed may be what led here.
    for (BGLabel *tab : qAsConst(m_tabs)) {
        tab->hide();
        tab->deleteLater();
    }
    m_tabs.clear();
    // Deleting the layout does not delete its pages. They stay children of the page area, so they
    // are hidden here or they could remain on show.
    for (int i = 0; i < m_pStack->count(); ++i) {
        if (QWidget *page = m_pStack->widget(i))
            page->hide();
    }
    // A widget holds one layout at a time, so the old one must go before the new one is made.
    delete m_pStack;
    m_pStack = new QStackedLayout(m_pPageArea);
    m_pStack->setContentsMargins(m_nMargin, m_nMargin, m_nMargin, m_nMargin);
    m_tabPictures.clear();
    if (titles.isEmpty()) {
        update();
        return;
    }

    for (int k = 0; k < titles.size(); ++k) {
        const QPixmap selected = tabPicture(QStringLiteral(":/res/tab_select_s.png"), widths.value(k, -1));
        const QPixmap unselected = tabPicture(QStringLiteral(":/res/tab_unselect_s.png"), widths.value(k, -1));
        m_tabPictures.append(qMakePair(selected, unselected));

        auto *tab = new BGLabel(pointSize, nullptr, Qt::AlignCenter);
        tab->setBackgroundPixmap(selected);
        tab->resize(selected.size());
        connect(tab, &BGLabel::press, this, &TabControl::onTabPress);
        tab->setParent(this);
        tab->setText(titles.at(k), false);
        // Pages are found later by the index of their tab, so the list may end early but must have
        // no gap between pages.
        if (QWidget *page = pages.value(k, nullptr))
            m_pStack->addWidget(page);
        if (m_tabs.isEmpty()) {
            tab->move(kFirstTabX, 0);
        } else {
            const BGLabel *previous = m_tabs.last();
            // With a first tab 120 wide at x = 15, the second starts at 15 + 120 - 15 = 120.
            tab->move(previous->x() + previous->width() - kTabOverlap, 0);
        }
        // A child added to a parent already on show stays hidden until it is shown itself.
        tab->show();
        m_tabs.append(tab);
    }

    // Applies the index kept from before, so that a rebuild with as many tabs leaves the same one
    // selected.
    setCurrentIndex(m_nCurrentIndex);
    m_pPageArea->move(0, m_tabs.first()->height());
    update();
}

void TabControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_nCurrentIndex = index;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setBackgroundPixmap(i == index ? m_tabPictures.at(i).first : m_tabPictures.at(i).second);
    // A tab without a page can still be selected; the stack then keeps the page it shows.
    if (index < m_pStack->count())
        m_pStack->setCurrentIndex(index);
    // Neighbours overlap, so the selected tab has to lie on top to be seen whole.
    m_tabs.at(index)->raise();
}

void TabControl::setTabText(const QString &text, int index)
{
    if (BGLabel *tab = m_tabs.value(index, nullptr))
        tab->setText(text, true);
}

int TabControl::currentIndex() const
{
    return m_nCurrentIndex;
}

int TabControl::count() const
{
    return m_tabs.size();
}

QWidget *TabControl::pageArea() const
{
    return m_pPageArea;
}

QSize TabControl::pageAreaSize() const
{
    return m_pageAreaSize;
}

void TabControl::setPageAreaSize(const QSize &size)
{
    m_pageAreaSize = size;
    m_pPageArea->resize(size);
}

int TabControl::tabHeight() const
{
    return m_tabPictures.isEmpty() ? 0 : m_tabPictures.first().first.height();
}

void TabControl::onTabPress()
{
    // A tab that setTabs has already taken out of the list gives -1 and is ignored.
    const int index = m_tabs.indexOf(qobject_cast<BGLabel *>(sender()));
    if (index < 0)
        return;
    setCurrentIndex(index);
    emit tabIndexClicked(index);
}

void TabControl::paintEvent(QPaintEvent *event)
{
    if (m_tabPictures.isEmpty()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // Starts at the height of the tabs, where setTabs also moves the page area.
    page.addRoundedRect(QRectF(0, m_tabPictures.first().first.height(), m_pageAreaSize.width(),
                               m_pageAreaSize.height()),
                        kPageRadius, kPageRadius);
    painter.fillPath(page, Qt::white);
    painter.setPen(QPen(Qt::gray, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(page);
}
