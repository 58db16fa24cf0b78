// The page of the teaching area that tells students the class has not begun, the teacher is
// away for a moment, or the class is over.
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

class TeaTempleaveTipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TeaTempleaveTipWidget(QWidget *parent = nullptr);
    ~TeaTempleaveTipWidget() override;

    // 0 not begun, 1 begun (the teacher is away), 4 over; any other status changes nothing.
    void setLiveStatus(int liveStatus);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_pLayout = nullptr;
    QLabel *m_pTitle = nullptr;
    QLabel *m_pSecondLine = nullptr;
};
