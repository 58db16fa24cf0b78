// The co-streaming student's window in the open class: the student's video, floating on top,
// with the name, the volume and the button that ends the co-streaming.
#pragma once

#include "basevideoview.h"

class BGLabel;
class ClickableLabel;
class ProgressBar;

class OpenClassVideoViewStudent : public BaseVideoView
{
    Q_OBJECT

public:
    // The stage id and the trailing flag are the callers' and change nothing here.
    OpenClassVideoViewStudent(QString nickname, QString userId, QString stageId, QSize size, QWidget *parent = nullptr,
                              bool = false);
    ~OpenClassVideoViewStudent() override;

    // Shows the volume bar when hidden and sets it to value of total.
    void setVolume(int value, int total);

    void updateEmpowerState() override;
    QPainterPath shapePath(int width, int height) override;

signals:
    void stopLianmai(QString strUserid);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool checkResizeViewValid(QPoint globalPos) override;

private:
    void layoutChildren();
    QString elidedNickname() const;

    ProgressBar *m_pVolumeBar = nullptr;
    BGLabel *m_pNameLabel = nullptr;
    ClickableLabel *m_pStopButton = nullptr;
};
