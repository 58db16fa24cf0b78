// A rounded multi-line text input with a length limit and an optional input filter.
#pragma once

#include <QRegExp>
#include <QString>
#include <QWidget>

class QPixmap;
class QPlainTextEdit;

// The text stays one line: line feeds are dropped, full-width forms become half-width. A text
// that does not match the filter falls back to the last accepted one. Characters beyond the
// limit (counted without the outer white space) are the ones just typed before the cursor and
// are removed again; when nothing was typed before the cursor, the surplus goes from the end.
class CRadiusBorderPlainTextEdit : public QWidget
{
    Q_OBJECT

public:
    CRadiusBorderPlainTextEdit(int width, int height, QWidget *parent = nullptr);
    ~CRadiusBorderPlainTextEdit() override;

    void setLimit(int limit);
    void setPlaceholderText(const QString &text);
    // Also switches the filter on.
    void setInputRegExp(const QRegExp &regExp);
    void clearInputRegExp();
    QString toPlainText() const;
    void setPlainText(const QString &text);
    void setEditSize(const QSize &size);

signals:
    // True when the text is empty (or only white space).
    void sig_textEmpty(bool empty);

protected slots:
    virtual void onTextChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;

    QPlainTextEdit *m_pEdit = nullptr;

private:
    void applySize(int width, int height);

    QString m_strLastText;
    int m_nLimit = 0;
    QPixmap *m_pBackground = nullptr; // owned
    QRegExp m_inputRegExp;
    bool m_bFilterEnabled = false;
};
