// The video mediator of the six-seat class (class type 2): the teacher and up to six students on video.
#pragma once

#include "videomediatortyped.h"

// Registered as "VideoMediator1V6" while a six-seat room is entered. So far it holds its proxy
// and partner and reacts to nothing.
class VideoMediator1V6 : public VideoMediatorTyped
{
    Q_OBJECT

public:
    explicit VideoMediator1V6(const QString &mediatorName = QStringLiteral("VideoMediator1V6"));

    void handleNotification(INotification *notification) override;
};
