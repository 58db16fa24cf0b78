// The instrument tool bar of class types 1 and 3.
#pragma once

#include <whiteboard/cbasetoolbar.h>

// A bar of a role other than 3 (granted drawing rights) starts with its text, pen and shape
// buttons hidden; showStuItems shows or hides them.
class ToolBar : public CBaseToolBar
{
    Q_OBJECT

public:
    ToolBar(int role, const ClassroomKind &classroom, QWidget *parent = nullptr);
    ~ToolBar() override;

    void showStuItems(bool show, bool enabled) override;
};
