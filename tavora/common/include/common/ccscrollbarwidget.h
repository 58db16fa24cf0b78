// A scrolling container of item widgets kept by key, with a scroll bar of its own and an
// optional extra widget above or below the items; the courseware page views build on it.
#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPixmap;
class QScrollBar;

// Items are laid out in ascending key order inside the viewport (the widget less its margins and
// the extra widget's band), 'spacing' apart, every time the widget paints. The scroll bar keeps
// the range 0 to 99: 0 shows the first item at the viewport's start, 99 ends the last item
// (with the spacing after it) at the viewport's end. It shows only while the items do not fit.
class CCscrollBarWidget : public QWidget
{
    Q_OBJECT

public:
    CCscrollBarWidget(const QString &backgroundPicture, int borderWidth, int borderHeight, int width, int height,
                      Qt::Orientation orientation, QWidget *parent = nullptr);
    ~CCscrollBarWidget() override;

    // Takes the widget. A key that holds a widget has it deleted and replaced; a key that holds
    // no widget (added as null) keeps its empty entry, and the widget stays the caller's.
    void addItemWidget(const QString &key, QWidget *widget, bool fit = false);
    void removeItemWidget(const QString &key, bool fit = false);
    // Every item is disconnected and deleted later; the map is empty at once.
    void clearAllWidget();
    QWidget *itemWidget(const QString &key) const;
    // The keys of the items, in ascending order.
    QStringList itemKeys() const;

    // Position 0 above the items, 1 below them. Takes the widget; the old one is deleted.
    void setExtraWidget(QWidget *widget, int position = 1, bool fit = false);
    void removeExtraWidget();

    // The two sizes give the scroll bar the new length along its orientation; the pair of
    // numbers does not.
    void setViewSize(const QSize &size);
    void setViewSize(int width, int height);
    void setViewWidth(int width);
    void setViewHeight(int height);

    void setScrollBarStyleSheet(const QString &styleSheet);
    // The bar's own contents margins: the room kept between its edges and its groove.
    void setScrollBarMargins(int left, int top, int right, int bottom);
    // The bar takes the length along its orientation and moves to (x, y).
    void setScrollBarGeometry(int x, int y, int width, int height);
    // False, and nothing placed, when the widget is smaller than the margins.
    bool setContentMargin(int margin);
    bool setContentMargins(int left, int right, int top, int bottom);
    int spacing() const;
    void setBackgroundHidden(bool hidden);
    void setScrollBarEnabled(bool enabled);
    void setMaxHeight(int height);
    void resetScrollPosition();
    // While off (on by default) painting neither moves nor shows the items and the extra widget,
    // and the bar stays hidden: for a view folded to a strip that keeps its items for later.
    void setLayoutFlag(bool layOut);
    // Back to the first item: the bar's value and the scroll position 0.
    void clearCurrent();

    // The widget's length along the orientation becomes that of its items (the first item's
    // size times their number, plus the margins, at most the maximum; spacing not counted).
    void fitToContent();
    void updateScrollBar();
    // The background at the current size and the viewport's place.
    void relayout();

signals:
    // The mouse entered or left the widget.
    void sig_focusIn();
    void sig_focusOut();

public slots:
    void slot_setValue(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // While clearAllWidget runs, for views whose item handlers must not act on the clearing.
    bool isClearingAll() const { return !m_bClearDone; }
    // For the views built on this one: the wheel scrolls (on by default); a line under an extra
    // widget above the items (off by default).
    void setWheelEnabled(bool enabled) { m_bWheelEnabled = enabled; }
    void setSeparatorUnderExtraWidget(bool shown) { m_bSeparator = shown; }
    const QMap<QString, QWidget *> &items() const { return m_items; }
    QScrollBar *scrollBar() const { return m_pScrollBar; }
    // The height of the area the items are laid out in (the viewport).
    int itemAreaHeight() const;

private:
    bool vertical() const { return m_nOrientation == Qt::Vertical; }
    void placeViewport();
    QWidget *firstItem() const;
    void drawSeparator(QPainter &painter);

    QScrollBar *m_pScrollBar = nullptr;
    QWidget *m_pViewport = nullptr;
    QMap<QString, QWidget *> m_items;
    QWidget *m_pExtraWidget = nullptr; // owned
    int m_nScrollPos = 0;
    bool m_bClearDone = true;
    int m_nOrientation;
    int m_nExtraPosition = 1;
    QPixmap *m_pBackground = nullptr;       // owned
    QPixmap *m_pBackgroundSource = nullptr; // owned
    bool m_bWheelEnabled = true;
    bool m_bBackgroundHidden = false;
    bool m_bScrollBarEnabled = true;
    int m_nBorderWidth;
    int m_nBorderHeight;
    int m_nSpacing = 5;
    int m_nWheelDivisor = 15;
    int m_nLeftMargin = 10;
    int m_nRightMargin = 10;
    int m_nTopMargin = 10;
    int m_nBottomMargin = 10;
    int m_nMaxHeight = 1000;
    int m_nMaxWidth = 1000;
    bool m_bSeparator = false;
    bool m_bLayOut = true;
};
