// Class type 1: one teacher, a 4:3 board and a right column of the teacher's video over the chat.
#pragma once

#include "baselayout.h"

class OVNLayout : public BaseLayout
{
    Q_OBJECT

public:
    explicit OVNLayout(QObject *parent = nullptr) : BaseLayout(parent) {}

    void relayout() override;
    // The recording rectangle spans the board and the right column, whatever the recording mode.
    void setLayoutRect(QRect windowRect) override;

private:
    QRect m_courseware;
    QRect m_teacherVideo;
    QRect m_chat;
    QPoint m_toolBar;
    QPoint m_pageBar;
};
