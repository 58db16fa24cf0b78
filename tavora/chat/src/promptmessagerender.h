// A row of the chat panel's list that tells of a forbid: the room's chat closed or opened, or one user's.
#pragma once

#include <QString>
#include <QWidget>

// 260 x 25; the text centred in light grey. A user's line is the nickname (elided to 150
// pixels, plain text) followed by what happened.
class PromptMessageRender : public QWidget
{
    Q_OBJECT

public:
    PromptMessageRender(bool room, bool forbidden, QString nickname, QWidget *parent);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_room;
    bool m_forbidden;
    QString m_nickname;
};
