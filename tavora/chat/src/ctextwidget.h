// The notice that covers the message entry's editor while the local user may not chat.
#pragma once

#include <QString>
#include <QWidget>

// Paints its text in light grey, centred in the whole widget.
class CTextWidget : public QWidget
{
    Q_OBJECT

public:
    CTextWidget(QString text, QWidget *parent);

    void setText(QString text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
