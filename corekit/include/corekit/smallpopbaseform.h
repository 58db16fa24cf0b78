// The narrow popup (565 wide) of confirm boxes and small forms, with its own background and close button.
#pragma once

#include <corekit/corekit_global.h>
#include <corekit/popupdialog.h>

class QColor;
class QPainter;

class COREKIT_EXPORT SmallPopBaseForm : public PopupDialog
{
    Q_OBJECT

public:
    SmallPopBaseForm(QWidget *parent, bool hasCloseButton, bool modal, bool withMask, bool deleteOnClose);
    ~SmallPopBaseForm() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The title centred over width - margin, baseline at y 60.
    void paintTitle(QPainter &painter, int margin, QColor colour);
};
