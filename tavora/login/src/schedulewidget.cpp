// The landing screen's schedule page.
#include "schedulewidget.h"

#include "landingpages.h"

#include <player/kxwebengineview.h>

#include <QPainter>

ScheduleWidget::ScheduleWidget(QString url, QWidget *parent)
    : QWidget(parent)
    , m_url(std::move(url))
{
    setMouseTracking(true);
    setGeometry(0, 0, 320, 240);
    newWebEngineView();
}

ScheduleWidget::~ScheduleWidget()
{
    // The view is dropped here rather than left to the QWidget destructor, which would delete it
    // only as an ordinary child.
    landingpages::dropWebView(m_pWebView);
}

void ScheduleWidget::newWebEngineView()
{
    landingpages::dropWebView(m_pWebView);
    m_pWebView = new KxWebEngineView(m_url, this, true);
    // The lambda reads m_url when the refresh comes, so it reloads the address last given to
    // updateEngineView, not the one this view started with.
    connect(m_pWebView, &KxWebEngineView::sigRefresh, this, [this] { updateEngineView(m_url); });
    connect(m_pWebView, &KxWebEngineView::sig_joinRoom, this, &ScheduleWidget::joinRoom);
    connect(m_pWebView, &KxWebEngineView::sig_prepare4Live, this, &ScheduleWidget::sig_prepare4Live);
    // A replaced view starts at this size and does not take over an earlier placement;
    // setViewGeometry has to run again to fit it.
    m_pWebView->setGeometry(0, 0, 320, 240);
    landingpages::reportUrl(QStringLiteral("ScheduleWidget::newWebEngineView"), m_url);
}

void ScheduleWidget::updateEngineView(QString url)
{
    landingpages::reportUrl(QStringLiteral("ScheduleWidget::updateEngineView"), url);
    // Stored before the load, so a refresh arriving while the load runs its event loop already
    // uses the new address.
    m_url = url;
    if (m_pWebView)
        m_pWebView->loadUrl(url);
}

void ScheduleWidget::setViewGeometry(int x, int y, int width, int height)
{
    move(x, y);
    m_width = width;
    m_height = height;
    resize(width, height);
    if (m_pWebView) {
        // A height of 240 gives a view 200 high, from y 20 to y 220.
        m_pWebView->resize(width, height - 40);
        m_pWebView->move(0, 20);
    }
}

void ScheduleWidget::viewLoadFinished() {}

void ScheduleWidget::paintEvent(QPaintEvent *)
{
    // Before the first placement there is no size to paint.
    if (m_width <= 0 || m_height <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRect(0, 0, m_width, m_height), 20, 20, Qt::AbsoluteSize);
}
