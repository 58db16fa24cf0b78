// The class notice's banner over the chat's tool bar: orange text on a pale band, a link, the delete button.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class ClickableLabel;

// At most 71 pixels high; the text wraps at any character into 230 pixels. With a link that
// parses strictly as an absolute http or https address, the text underlines while the pointer is
// inside it and a press there opens the link; any other link is kept but never opened (it comes
// from the server and would reach the desktop's handlers). The delete button of a deletable
// banner asks for a confirmation first; the banner never removes itself.
class CNotificationBoard : public QWidget
{
    Q_OBJECT

public:
    CNotificationBoard(QString content, QString url, bool deletable, QWidget *parent);

    void setNotification(QString content, QString url);
    // The parent of the confirmation (the program's top widget); the banner's window otherwise.
    void setDialogParent(QWidget *parent);

    QString content() const;
    QString url() const;
    QRect textRect() const;
    bool isUnderlined() const;

signals:
    void sig_deleteNotification();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void layoutText();
    bool insideText(const QPoint &pos) const;
    bool linkOpenable() const;
    void onDeleteClicked();

    ClickableLabel *m_pDeleteBtn = nullptr;
    QString m_strMeasureText;
    QString m_strPaintText;
    QString m_strUrl;
    bool m_bHover = false;
    bool m_bDeletable;
    QRect m_textRect;
    QPointer<QWidget> m_pDialogParent;
};
