// A vertical red bracket piece that marks a corner of the recorded rectangle of the open class.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

// Made as a frameless window on top; the main window becomes its parent when it places it.
class CRecordingFrame_Verticality : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit CRecordingFrame_Verticality(QWidget *parent);

    // Takes the whole rectangle.
    void setViewGeometry(int x, int y, int width, int height) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
