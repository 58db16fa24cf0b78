// The program's web view without the right-click menu (the cloud disk's file preview).
#pragma once

#include <player/kxwebengineview.h>

class NoMenuWebEngineView : public KxWebEngineView
{
    Q_OBJECT

public:
    explicit NoMenuWebEngineView(QWidget *parent);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
