// The preview of the vote's question picture: 400 pixels wide, or the whole screen.
#pragma once

#include <corekit/popupdialog.h>

#include <QPixmap>
#include <QPoint>

// Black behind the picture, with the close button 5 pixels from the top and right edges. A double
// click switches between the 400-pixel mode, which can be dragged and remembers where it stood,
// and the full screen: the second screen while the open class records with the partner, else
// the first.
class PreViewForm : public PopupDialog
{
    Q_OBJECT

public:
    PreViewForm(QWidget *parent, const QPixmap &picture);

    // Another picture in the current mode, where the window stands.
    void setPixmap(const QPixmap &picture);
    // With reposition, entering the full screen remembers the place and goes to the screen's
    // corner; leaving it goes back there.
    void setFullScreen(bool full, bool reposition);
    bool isFullScreenMode() const;
    // The last place in the 400-pixel mode.
    QPoint normalPosition() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyMode();
    QRect fullScreenGeometry() const;

    QPixmap m_picture;
    QPixmap m_scaled;
    bool m_bFullScreen = false;
    QPoint m_normalPos;
};
