// The login dialogs' single-line input: a frameless line edit drawn over a background picture.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QWidget>

class QValidator;

// 280 x 40 at first (also its minimum); once painted with a picture it takes the picture's
// height and its width plus 10, the line edit the picture's size less (35, 4). Focus goes to the
// line edit.
class KXLineEdit : public QWidget
{
    Q_OBJECT

public:
    KXLineEdit(const QString &backgroundPicture, QWidget *parent, const QColor &textColor, int pixelSize,
               const QPoint &editPosition);

    void setText(const QString &text);
    QString text() const;
    void setPlaceholderText(const QString &text);
    void setValidator(const QValidator *validator);
    void setEchoMode(QLineEdit::EchoMode mode);
    // Of the line edit (input-method hints and the like), not of this frame.
    void setAttribute(Qt::WidgetAttribute attribute, bool on = true);

signals:
    void returnPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_pEdit = nullptr;
    QString m_strBackgroundPicture;
};
