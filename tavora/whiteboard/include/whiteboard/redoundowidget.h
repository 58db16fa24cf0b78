// The floating pair of undo and redo buttons over the courseware.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class ClickableLabel;

// 70 x 30; both buttons start disabled, and a disabled button shows its disabled picture and
// sends nothing. Placed as a module view, it only moves: its size stays.
class RedoUndoWidget : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit RedoUndoWidget(QWidget *parent = nullptr);

    void setUndoEnabled(bool enabled);
    void setRedoEnabled(bool enabled);
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_undo();
    void sig_redo();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ClickableLabel *m_pRedoBtn = nullptr;
    ClickableLabel *m_pUndoBtn = nullptr;
};
