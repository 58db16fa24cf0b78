// A row of picture tabs over a white rounded page area that shows one page at a time.
#pragma once

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QWidget>

class BGLabel;
class QStackedLayout;

// Tabs start at x 15 and overlap their left neighbour by 15 pixels; the current tab is raised
// over its neighbours. The page area lies below the tabs.
class TabControl : public QWidget
{
    Q_OBJECT

public:
    TabControl(const QSize &pageAreaSize, int margin, QWidget *parent = nullptr);

    // Replaces the tabs: title k gets widths[k] (the picture's own width when missing) and
    // pages[k]. The old pages are hidden and stay children of the page area.
    void setTabs(const QStringList &titles, const QVector<int> &widths, const QList<QWidget *> &pages,
                 int pointSize);
    // An index outside the tabs changes nothing.
    void setCurrentIndex(int index);
    // Elided to the tab.
    void setTabText(const QString &text, int index);
    int currentIndex() const;
    int count() const;

signals:
    void tabIndexClicked(int nIndex);

public slots:
    void onTabPress();

protected:
    void paintEvent(QPaintEvent *event) override;
    // For views that lay the page area out themselves: its widget, its size (painted and given
    // to the widget) and the height of the tab row, 0 without tabs.
    QWidget *pageArea() const;
    QSize pageAreaSize() const;
    void setPageAreaSize(const QSize &size);
    int tabHeight() const;

private:
    int m_nCurrentIndex = 0;
    QWidget *m_pPageArea = nullptr;
    QStackedLayout *m_pStack = nullptr;
    QList<BGLabel *> m_tabs;
    QList<QPair<QPixmap, QPixmap>> m_tabPictures; // selected, unselected
    QSize m_pageAreaSize;
    int m_nMargin = 0;
};
