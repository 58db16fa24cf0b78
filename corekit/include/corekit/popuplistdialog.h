// A plain toolkit dialog (500 x 300) listing a multi-line text with a thin scroll bar.
#pragma once

#include <corekit/corekit_global.h>

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// The text view is editable, but nothing reads the edited text back.
class COREKIT_EXPORT PopupListDialog : public QDialog
{
public:
    PopupListDialog(QWidget *parent, QString text);
    ~PopupListDialog() override;

private:
    QPlainTextEdit *m_pTextView;
};
