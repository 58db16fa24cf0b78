/*
 * Shows a picture on black in a popup that switches between a movable normal size and a full
 * screen. A new picture or mode goes through applyMode, which fixes the window's size and prepares
 * the scaled copy that paintEvent centres. The normal position is remembered apart, so leaving
 * full screen can restore it.
 */
#include "previewform.h"

#include "voterules.h"

#include <common/classmode.h>
#include <corekit/clickablelabel.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

PreViewForm::PreViewForm(QWidget *parent, const QPixmap &picture)
    : PopupDialog(true, false, nullptr, parent, false)
    , m_picture(picture)
{
    applyMode();
    connect(this, &BaseMoveDialog::windowMoved, this, [this](QPoint pos) {
        if (!m_bFullScreen)
            m_normalPos = pos;
    });
}

void PreViewForm::setPixmap(const QPixmap &picture)
{
    m_picture = picture;
    applyMode();
    update();
}

void PreViewForm::setFullScreen(bool full, bool reposition)
{
    // Saved only on entering: a repeated call while already full would store the screen's corner
    // instead.
    if (reposition && full && !m_bFullScreen)
        m_normalPos = pos();
    // Set before the move below, so a windowMoved it causes is not taken for a new normal
    // position.
    m_bFullScreen = full;
    applyMode();
    if (!reposition)
        return;
    move(full ? fullScreenGeometry().topLeft() : m_normalPos);
}

bool PreViewForm::isFullScreenMode() const
{
    return m_bFullScreen;
}

QPoint PreViewForm::normalPosition() const
{
    return m_normalPos;
}

QRect PreViewForm::fullScreenGeometry() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Without a screen, at(index) below would be out of range.
    if (screens.isEmpty())
        return QRect(0, 0, 0, 0);
    const int index = corekit::isRecordingWithPartner() && screens.size() > 1 ? 1 : 0;
    return screens.at(index)->geometry();
}

void PreViewForm::applyMode()
{
    if (m_bFullScreen) {
        const QSize screen = fullScreenGeometry().size();
        setCanMove(false);
        setFixedSize(screen);
        const int side = voterules::previewFullScreenSide(m_picture.size(), screen);
        // Scales from the original picture, so repeated switching loses no quality.
        m_scaled = m_picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return;
    }
    setCanMove(true);
    setFixedSize(voterules::previewNormalSize(m_picture.size()));
    // Smaller pictures are enlarged too: 200 x 100 becomes 400 x 200.
    m_scaled = m_picture.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PreViewForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0));
    painter.drawPixmap((width() - m_scaled.width()) / 2, (height() - m_scaled.height()) / 2, m_scaled);
    // The close button's white cross stays visible on a light screenshot.
    if (m_pCloseBtn) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 130));
        painter.drawEllipse(m_pCloseBtn->geometry());
    }
}

void PreViewForm::resizeEvent(QResizeEvent *event)
{
    PopupDialog::resizeEvent(event);
    // The button may not exist yet at the first resize. At width 400, a 20 pixel button goes to x
    // 375, leaving 5 on its right.
    const int side = m_pCloseBtn ? m_pCloseBtn->width() : 0;
    drawCloseButton(QStringLiteral(":/res/popup/close_btn.png"), width() - 5 - side, 5);
}

void PreViewForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFullScreen(!m_bFullScreen, true);
}
