// The list dialog: a fixed 500 x 300 light text view with a thin scroll bar.
#include <corekit/popuplistdialog.h>

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QPlainTextEdit>
#include <QScrollBar>

// Shows a given text in a plain text view that covers the whole dialog, styled from the shared
// fonts and colours.
PopupListDialog::PopupListDialog(QWidget *parent, QString text)
    : QDialog(parent)
{
    setFixedSize(500, 300);

    m_pTextView = new QPlainTextEdit(this);
    m_pTextView->setFont(totalcommon::getFont(10, 50));
    m_pTextView->setPalette(totalcommon::getPalette(UiStyle::LightGrey));
    m_pTextView->setFrameShape(QFrame::NoFrame);
    m_pTextView->setStyleSheet(QStringLiteral("color:%1;background-color:#F5FEFF;").arg(UiStyle::LightGreyText));
    m_pTextView->verticalScrollBar()->setStyleSheet(UiStyle::ThinScrollBarStyle);
    m_pTextView->setPlainText(text);
    // No layout manages the view, so it takes the dialog's size by hand, which suffices because
    // that size was fixed above and cannot change.
    m_pTextView->setFixedSize(size());
    m_pTextView->move(0, 0);
}

PopupListDialog::~PopupListDialog() = default;
