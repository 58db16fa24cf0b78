// The chat panel's tip that asks the user to send more slowly.
#pragma once

#include <QString>
#include <QWidget>

class QTimer;

// 220 x 40, translucent, application-modal while it is a window; it hides itself after the
// seconds of the latest showTip.
class CChatToolTip : public QWidget
{
    Q_OBJECT

public:
    explicit CChatToolTip(QWidget *parent = nullptr);

    void showTip(const QString &text, int seconds);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strText;
    QTimer *m_pHideTimer = nullptr; // child
};
