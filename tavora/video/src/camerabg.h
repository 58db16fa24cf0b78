// What covers the teacher window while the camera is off.
#pragma once

#include <QWidget>

// A light ground with the crossed camera and its caption, centred; no state.
class CameraBG : public QWidget
{
    Q_OBJECT

public:
    explicit CameraBG(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
