// The animated voice icon of a reading recording, with the time that remains to be played.
#pragma once

#include <common/animatedlabel.h>

#include <QString>

// Draws the remaining time right of the animation, in (27, 0) to (92, height); the owner gives
// the widget a size that holds both.
class ReadingRecordWidget : public AnimatedLabel
{
    Q_OBJECT

public:
    ReadingRecordWidget(const QStringList &picturePaths, QWidget *parent = nullptr, bool autoPlay = false);

    void setRecord(const QString &url, qint64 durationMs);
    QString recordUrl() const;
    // The play position; repaints.
    void setPosition(qint64 positionMs);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strRecordUrl;
    qint64 m_nPositionMs = 0;
    qint64 m_nDurationMs = 0;
};
