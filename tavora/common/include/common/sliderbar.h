// A slider made of pictures: a track that fills up to a handle the mouse drags.
#pragma once

#include <QString>
#include <QWidget>

class ProgressBar;
class QLabel;

// The value runs from 0 (handle at the left) to 1 (handle at the right end of its travel, the
// widget's width less the handle's); it is always the value of a whole-pixel handle position.
class SliderBar : public QWidget
{
    Q_OBJECT

public:
    SliderBar(const QString &backgroundPicture, const QString &foregroundPicture, const QString &handlePicture,
              QWidget *parent = nullptr);

    // Places the handle at the travel times the value (bounded, whole pixels) and emits valueChange.
    void setValue(float value);
    float value() const;

signals:
    void valueChange(float value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeHandle(int x);
    void placeHandleUnder(const QPoint &mouse);

    float m_fValue = 0;
    ProgressBar *m_pTrack = nullptr;
    QLabel *m_pHandle = nullptr;
    int m_nTravel = 0;
    bool m_bPressed = false;
};
