// A fixed-size bar painted from a background image and a foreground tiled over the filled part.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>
#include <QWidget>

class QPixmap;

// Owns both pixmaps; its fixed size is always the background's size. A total of 0 shows an
// empty bar.
class COREKIT_EXPORT ProgressBar : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of both pixmaps (a null one stands for an empty pixmap).
    ProgressBar(QPixmap *background, QPixmap *foreground, QWidget *parent);
    ProgressBar(QString backgroundPath, QString foregroundPath, QWidget *parent);
    ~ProgressBar() override;

    // Both values; repaints later.
    void setProgress(int current, int total);
    // Repaints at once.
    void setCurrentProgress(int current);
    // Changes nothing on screen until the next repaint.
    void setTotalProgress(int total);
    // Scales both images to exactly width x height and takes that size.
    void scale(int width, int height);
    int currentProgress() const { return m_current; }
    int totalProgress() const { return m_total; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_backgroundPath;
    QString m_foregroundPath;
    int m_current = 0;
    int m_total = 0;
    QPixmap *m_pBackground;
    QPixmap *m_pForeground;
};
