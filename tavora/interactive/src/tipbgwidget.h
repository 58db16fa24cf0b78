// The tip that lists the nicknames behind a bar of the group ranking.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

// A frameless translucent window of 250 x 114; the names, joined, wrap anywhere.
class TipBGWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TipBGWidget(QWidget *parent);

    void setNames(const QStringList &names);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_background;
    QStringList m_names;
    QString m_strText;
    QFont m_font;
};
