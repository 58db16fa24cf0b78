// A tool button that paints a picture per mouse state above its text.
#pragma once

#include <QString>
#include <QToolButton>

// A press with any button but the right one emits clicked(true) at once (not on release);
// the right button changes nothing.
class TextQToolButton : public QToolButton
{
    Q_OBJECT

public:
    TextQToolButton(QString text, QString normalPicture, QString hoverPicture, QString pressedPicture,
                    QWidget *parent = nullptr);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum State { Normal = 0, Hover = 1, Pressed = 2 };

    void setState(int state);

    int m_nState = Normal;
    QString m_strText;
    QString m_strNormalPicture;
    QString m_strHoverPicture;
    QString m_strPressedPicture;
};
