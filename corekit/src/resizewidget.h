// The transparent 15 x 15 corner grip of the resizable windows; it only shows the resize cursor.
#pragma once

#include <QLabel>

class ResizeWidget : public QLabel
{
    Q_OBJECT

public:
    explicit ResizeWidget(QWidget *parent);
    ~ResizeWidget() override;

    void setResizeEnabled(bool enabled);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_enabled = true;
};
