// The small pop-up with the question bank's two entries, "push" and "record", that the courseware
// tool bar shows beside its question-bank button.
#pragma once

#include <quizdock/quizdock_global.h>

#include <QPixmap>
#include <QWidget>

class QPushButton;

// A child widget of the main window as big as its background picture; it hides itself when the
// pointer leaves it.
class QUIZDOCK_EXPORT QuesBankPushRecordWidget : public QWidget
{
    Q_OBJECT

public:
    // leftStyle: the background of a pop-up left of the tool bar, its arrow on the right.
    QuesBankPushRecordWidget(bool leftStyle, QWidget *parent);
    ~QuesBankPushRecordWidget() override;

signals:
    void sig_focusIn();
    void sigPushClicked();
    void sigRecordClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_bgPixmap;
    QPushButton *m_pPushBtn = nullptr;
    QPushButton *m_pRecordBtn = nullptr;
};
