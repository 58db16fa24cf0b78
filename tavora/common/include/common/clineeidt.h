// A line edit that turns Enter into a signal of its own.
#pragma once

#include <QLineEdit>

// Enter and Return emit enterPressed() and go no further: returnPressed() never fires here.
class CLineEidt : public QLineEdit
{
    Q_OBJECT

public:
    CLineEidt(const QString &text, QWidget *parent = nullptr);
    explicit CLineEidt(QWidget *parent = nullptr);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
