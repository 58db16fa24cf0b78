// The image progress bar.
#include <corekit/progressbar.h>

#include <QPainter>
#include <QPixmap>

#include <algorithm>

// Paints a progress bar from two images: the background at its full size, then the foreground
// tiled over the left part, as wide as the share current / total. The widget owns both pixmaps,
// whichever constructor supplied them, and its fixed size follows the background. The setters only
// store numbers; the filled width is worked out in paintEvent.
ProgressBar::ProgressBar(QPixmap *background, QPixmap *foreground, QWidget *parent)
    : QWidget(parent)
    , m_pBackground(background ? background : new QPixmap)
    , m_pForeground(foreground ? foreground : new QPixmap)
{
    setFixedSize(m_pBackground->size());
}

ProgressBar::ProgressBar(QString backgroundPath, QString foregroundPath, QWidget *parent)
    : QWidget(parent)
    , m_backgroundPath(backgroundPath)
    , m_foregroundPath(foregroundPath)
    , m_pBackground(new QPixmap(backgroundPath))
    , m_pForeground(new QPixmap(foregroundPath))
{
    setFixedSize(m_pBackground->size());
}

// Pixmaps handed in by pointer are deleted here too, so they must be heap objects that no one else
// deletes.
ProgressBar::~ProgressBar()
{
    delete m_pBackground;
    delete m_pForeground;
}

void ProgressBar::setProgress(int current, int total)
{
    m_current = current;
    m_total = total;
    update();
}

void ProgressBar::setCurrentProgress(int current)
{
    m_current = current;
    repaint();
}

// Requests no painting: a new total shows at the next paint, for instance through
// setCurrentProgress.
void ProgressBar::setTotalProgress(int total)
{
    m_total = total;
}

void ProgressBar::scale(int width, int height)
{
    auto scaled = [width, height](const QPixmap &source) {
        if (source.isNull()) {
            // An image that did not load still gives the bar the requested size.
            QPixmap empty(width, height);
            empty.fill(Qt::transparent);
            return empty;
        }
        return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    *m_pBackground = scaled(*m_pBackground);
    *m_pForeground = scaled(*m_pForeground);
    setFixedSize(m_pBackground->size());
    repaint();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(m_pBackground->rect(), *m_pBackground);
    if (m_total == 0 || m_pForeground->isNull())
        return; // no total: an empty bar
    // Floats keep the product from overflowing an int: width 200, current 30 and total 120 give 50
    // pixels.
    const float filled = float(m_pBackground->width()) * float(m_current) / float(m_total);
    // What lies beyond the bar is not visible; the limits only keep the conversion defined.
    const int filledWidth = int(std::clamp(filled, 0.0f, float(m_pBackground->width())));
    if (filledWidth > 0)
        painter.drawTiledPixmap(QRect(0, 0, filledWidth, m_pBackground->height()), *m_pForeground);
}
