// A layout that places its items left to right and wraps them into further lines.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QStyle>

// Items keep their size hints. A spacing below 0 comes from the parent (a widget's style or a
// layout's spacing), else from the style of the item's widget.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    explicit FlowLayout(QWidget *parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int horizontalSpacing() const;
    int verticalSpacing() const;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QLayoutItem *takeAt(int index) override;

private:
    // Lays the items out in the rectangle (or only measures); the height used, bottom margin included.
    int arrange(const QRect &rect, bool apply) const;
    int parentSpacing(QStyle::PixelMetric metric) const;
    int itemSpacing(const QLayoutItem *item, Qt::Orientation orientation) const;

    QList<QLayoutItem *> m_items;
    int m_nHSpacing;
    int m_nVSpacing;
};
