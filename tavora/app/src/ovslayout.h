// Class type 2: one teacher with a strip of student tiles above a wide board; the chat covers the
// board's right edge.
#pragma once

#include "baselayout.h"

#include <QPointF>
#include <QSizeF>

class OVSLayout : public BaseLayout
{
    Q_OBJECT

public:
    explicit OVSLayout(QObject *parent = nullptr) : BaseLayout(parent) {}

    void relayout() override;
    // Also stores the big and small tile sizes; the whole window is recorded.
    void setLayoutRect(QRect windowRect) override;

private:
    QPoint m_stripPos;
    QPoint m_boardPos;
    QSizeF m_boardSize;
    QSizeF m_stripSize;
    QSizeF m_bigVideoSize;
    QSizeF m_smallVideoSize;
    QPointF m_toolBar;
};
