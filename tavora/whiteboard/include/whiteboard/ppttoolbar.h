// The previous/next bar of class types 1 and 3.
#pragma once

#include <whiteboard/cbasepptoolbar.h>

class QPixmap;

// The teacher's bar (role 3) has the two buttons; any other role's bar has none and paints its
// background picture instead.
class PPTToolBar : public CBasePPTToolBar
{
    Q_OBJECT

public:
    PPTToolBar(int role, QWidget *parent = nullptr);
    ~PPTToolBar() override;

protected:
    void initializeItems() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap *m_pBackground = nullptr; // owned
};
