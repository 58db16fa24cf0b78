// A text over a background picture: the closed drop-down boxes and the tabs of the program.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class QTimer;

// The text is drawn as plain text into the text rectangle; QRect(-1, -1, -1, -1) stands for
// the whole widget. A text wider than that rectangle is "too long": resting the mouse inside
// the rectangle for two seconds then emits textTooLongHover, so that the owner can show it whole.
class BGLabel : public QWidget
{
    Q_OBJECT

public:
    BGLabel(int pointSize, QWidget *parent = nullptr, Qt::Alignment alignment = Qt::AlignCenter,
            const QRect &textRect = QRect(-1, -1, -1, -1));

    // Drawn at its own size into the bottom-right corner.
    void setBackgroundPixmap(const QPixmap &picture);
    void setTextColor(const QColor &color);
    // With elide, a text wider than the rectangle less 20 pixels ends in "...".
    void setText(const QString &text, bool elide);
    QString text() const;

signals:
    void press();
    void textTooLongHover(QString text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect textArea() const;
    QFont textFont() const;

    QString m_strText;
    QColor m_textColor{63, 70, 78};
    QPixmap m_background;
    int m_nPointSize = 12;
    QRect m_textRect;
    Qt::Alignment m_alignment;
    bool m_bElide = false;
    bool m_bHovering = false;
    bool m_bTextTooLong = false;
    QTimer *m_pHoverTimer = nullptr; // child
};
