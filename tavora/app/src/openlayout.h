// Class type 3, the open class: a 4:3 board and a right column, the teacher's camera window
// floating over the recorded area, and the red frame that marks the recording rectangle.
#pragma once

#include "baselayout.h"

class OPENLayout : public BaseLayout
{
    Q_OBJECT

public:
    explicit OPENLayout(QObject *parent = nullptr) : BaseLayout(parent) {}

    void relayout() override;
    // The recording rectangle follows the recording mode; mode 0 keeps the one stored before.
    void setLayoutRect(QRect windowRect) override;

private:
    void placeCameraWindows(int mode, const QRect &recording);
    void placeFrame(const QRect &recording);

    QRect m_courseware;
    QRect m_rightColumn;
    QPoint m_toolBar;
    QPoint m_pageBar;
};
