// A message row's bubble: the speech-bubble picture with the message's text or emoticon on it.
#pragma once

#include <QLabel>
#include <QString>

// The text is painted as plain text, never as markup, wrapping at any character. With an image
// path the bubble shows that picture instead.
class CLabel : public QLabel
{
    Q_OBJECT

public:
    CLabel(QWidget *parent, bool otherSide);

    // Hides QLabel's own text: the bubble paints its text itself.
    void setText(QString text);
    QString text() const;
    void setImagePath(QString path);
    QString imagePath() const;
    bool isOtherSide() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_imagePath;
    const bool m_otherSide;
};
