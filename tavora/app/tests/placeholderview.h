// A labelled stand-in for a feature's module view: it notes every geometry the window and the
// layouts give it and paints its module id and name, for the layout tests and the screen shots.
#pragma once

#include <corekit/imoduleview.h>

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class PlaceholderView : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    enum class Placement {
        Record, // keeps its own geometry: what it was given is only noted
        Move,   // moves to (x, y) and keeps its size
        Follow, // moves to (x, y), and takes the rectangle when it has a size
    };

    PlaceholderView(int moduleId, const QString &label, QSize size, Placement placement = Placement::Record,
                    QWidget *parent = nullptr);

    void setViewGeometry(int x, int y, int width, int height) override;

    int moduleId() const { return m_moduleId; }
    QList<QRect> given;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_moduleId;
    QString m_label;
    Placement m_placement;
};
