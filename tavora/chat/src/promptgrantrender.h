// A row of the chat panel's list that tells of a grant; the caller composes the text.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// 260 wide and as high as the text wrapped (at any character) into 205 pixels; light grey,
// centred, plain text.
class PromptGrantRender : public QWidget
{
    Q_OBJECT

public:
    PromptGrantRender(QString text, QWidget *parent);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
};
