/*
 * Tells the user that the current version is already the latest, in a wording chosen by the smart
 * flag, and offers a button that closes the form.
 */
#include "dontneedupdatform.h"

#include "updatestyle.h"

#include <corekit/clickablelabel.h>

#include <QLabel>

DontNeedUpdatForm::DontNeedUpdatForm(const QString &currentVersion, bool smart, QWidget *parent)
    : UpdateBaseForm(smart, false, parent, true)
{
    const QString text = smart ? tr("The current version is %1, is the latest,and there is no need for updates.")
                               : tr("The current version is %1, is the latest,and there is no need for downloading.");
    QLabel *note = makeLabel(text.arg(currentVersion), QPoint(80, 230), 610, m_textFont, updatestyle::TextColour,
                             Qt::AlignCenter);
    note->setWordWrap(true);
    note->setFixedHeight(54);

    // The position needs the button's own width, so it is created first and moved afterwards; a
    // width of 110 would give x = 80 + (610 - 110) / 2 = 330.
    ClickableLabel *close = makeButton(tr("close"), ButtonColour::Yellow);
    // Centred under the note, as the other forms' buttons are under their lines.
    close->move(note->x() + (note->width() - close->width()) / 2, 300);
    connect(close, &ClickableLabel::click, this, &QWidget::close);
}
