// A short hint: a picture with a centred text that hides itself after some seconds.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QTimer;

// A frameless, translucent, non-modal window of the picture's size. Each showTip starts the
// time anew. A picture that does not load leaves the tip's size and paints nothing of its own.
class CTextToolTip : public QWidget
{
    Q_OBJECT

public:
    explicit CTextToolTip(QWidget *parent = nullptr);

    void showTip(const QString &text, const QString &picturePath, int seconds);
    void showTip(const QString &text, const QPixmap &picture, int seconds);
    QString text() const;
    // Where the text's rectangle begins; the tip's top-left corner until set.
    void setTextOrigin(const QPoint &origin);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strText;
    QPixmap m_picture;
    QTimer *m_pHideTimer = nullptr; // child
    QPoint m_textOrigin{-1, -1};
};
