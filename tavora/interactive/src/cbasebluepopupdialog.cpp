/*
 * Paints a fixed background pixmap as a frameless window and gives it a close button. A click is
 * logged, announced by signal and only then hides the window, so the owner may delete it in
 * between.
 */
#include "cbasebluepopupdialog.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>

#include <QPainter>
#include <QPixmap>
#include <QPointer>

CBaseBluePopupDialog::CBaseBluePopupDialog(QWidget *parent)
    : CMoveLimitWidget(parent)
    , m_pCloseBtn(new ClickableLabel(this, false))
{
    // Qt::Dialog makes this a window of its own even with a parent, so its position is in screen
    // coordinates.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(565, 351);
    m_pCloseBtn->setObjectName(QStringLiteral("m_pCloseBtn"));
    m_pCloseBtn->setIcons(QStringLiteral(":/res/popup/close_btn.png"), QString(), QString(), QString(), QString(),
                          QString(), QString());
    // A fixed place that does not follow a subclass's resize; subclasses can only show or hide the
    // button.
    m_pCloseBtn->move(430, 50);
    connect(m_pCloseBtn, &ClickableLabel::click, this, &CBaseBluePopupDialog::slot_closeBtnClicked);
}

void CBaseBluePopupDialog::setCloseVisible(bool visible)
{
    m_pCloseBtn->setVisible(visible);
}

void CBaseBluePopupDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Drawn unscaled, whatever the widget's size.
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/popup/popup_bg_blue.png")));
}

void CBaseBluePopupDialog::slot_closeBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CBaseBluePopupDialog::slot_closeBtnClicked"),
                                           QStringLiteral("CBaseBluePopupDialog::m_pCloseBtn BtnClicked ")});
    QPointer<CBaseBluePopupDialog> self(this);
    emit sig_sendClose();
    if (self)
        hide();
}
