// The base of the update's five forms: the big popup titled for an update or a download, its fonts
// and its image buttons.
#pragma once

#include <corekit/popupdialog.h>

#include <QFont>

class ClickableLabel;
class QLabel;

// smart: the service chose the increment package (the update wording), else the whole package
// (the download wording). Application-modal, as big as the large popup.
class UpdateBaseForm : public PopupDialog
{
    Q_OBJECT

public:
    UpdateBaseForm(bool smart, bool hasCloseButton, QWidget *parent, bool deleteOnClose);
    ~UpdateBaseForm() override;

    // The window role names the form's class (X11's WM_WINDOW_ROLE), so that the window system's
    // tools, and the tests of a running program, can tell the update's windows apart. A form
    // without a parent is centred on the screen under the pointer when first shown.
    void setVisible(bool visible) override;

protected:
    enum class ButtonColour { Yellow, Blue };
    // An image button with the caption centred, child of the form.
    ClickableLabel *makeButton(const QString &caption, ButtonColour colour);
    // A plain-text label of one line at the position, of the width, in the font and colour.
    QLabel *makeLabel(const QString &text, QPoint at, int width, const QFont &font, const QColor &colour,
                      Qt::Alignment alignment);

    bool m_bSmart;
    QFont m_normalFont;
    QFont m_textFont;
    QFont m_headlineFont;

private:
    bool m_placedOnScreen = false;
};
