// The interface of the one receiver of the teacher's laser-pointer position.
#pragma once

#include <QPoint>

class ILaserProcesser
{
public:
    virtual ~ILaserProcesser() = default;
    virtual void procLaserPen(QPoint point) = 0;
};
