// The teaching area's module view: a white frame around a stack of the tip page and the
// courseware window.
#pragma once

#include <corekit/imoduleview.h>

#include <QSize>
#include <QWidget>

class QStackedLayout;
class TeaTempleaveTipWidget;

// Page 0 is the tip, page 1 the widget added with addWidget. The tip's text changes only with a
// switch to the tip page.
class PPTTabView : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    // The first value is not read; margin insets the stack inside the frame on every side.
    PPTTabView(int, QSize size, int margin, QWidget *parent = nullptr);
    ~PPTTabView() override;

    // The courseware window; a module view itself, it is placed inside the frame with the view.
    void addWidget(QWidget *widget);
    // Switches to an existing other page; the tip page shows the live status's text.
    void setCurrentIndex(int index, int liveStatus);

    void setViewGeometry(int x, int y, int width, int height) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_pContent = nullptr;
    QWidget *m_pInnerWidget = nullptr;
    QStackedLayout *m_pStack = nullptr;
    QSize m_size;
    TeaTempleaveTipWidget *m_pTip = nullptr;
};
