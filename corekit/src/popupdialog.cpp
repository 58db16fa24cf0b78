// The popup base: layout, placement, the mask, the blocking run and the painted background.
#include <corekit/popupdialog.h>

#include <corekit/clickablelabel.h>
#include <corekit/kxmaskingctrl.h>
#include <corekit/totalcommon.h>

#include "popupplacement.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

// Builds a frameless popup of one of two fixed sizes, which is either just shown or run as a
// blocking call. Showing places the dialog and puts up the mask if one was asked for; exec and
// execWithPos then wait in a local event loop. Whatever hides the dialog passes through
// setVisible, which drops the mask and ends that loop, so the caller gets the stored result. The
// painted background and title depend on the same size choice as the geometry set here.
PopupDialog::PopupDialog(bool hasCloseButton, bool big, QWidget *content, QWidget *parent, bool withMask)
    : BaseMoveDialog(parent, true)
    , m_titleFont(totalcommon::getDefaultFontFamily(), 15, 57)
    , m_big(big)
    , m_hasCloseButton(hasCloseButton)
    , m_withMask(withMask)
    , m_pParent(parent)
{
    if (content)
        content->setParent(this);
    if (big) {
        resize(790, 550);
        if (content)
            content->setGeometry(90, 65, 590, 435);
    } else {
        resize(730, 360);
        if (content)
            content->setGeometry(90, 90, 533, 249);
    }
    if (hasCloseButton) {
        if (big)
            drawCloseButton(QStringLiteral(":/res/popup/close_btn.png"), 650, 50);
        else
            drawCloseButton(QStringLiteral(":/res/popup/close_btn.png"), 595, 45);
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

PopupDialog::~PopupDialog()
{
    // Done here because hiding by the base destructors no longer reaches this class's setVisible.
    releaseMask();
    // Destroyed inside its own exec() (a deferred delete after a close, or a plain delete): the
    // loop belongs to that call and ends with the result held now.
    if (m_pEventLoop)
        m_pEventLoop->exit(m_execResult);
}

PopupDialog *PopupDialog::makePopupDialog(bool hasCloseButton, bool big, QWidget *content, QWidget *parent)
{
    auto *dialog = new PopupDialog(hasCloseButton, big, content, parent, false);
    dialog->show(true);
    return dialog;
}

void PopupDialog::setTitle(const QString &title)
{
    m_title = title;
}

void PopupDialog::setContentWidget(QWidget *content)
{
    if (!content)
        return;
    // Changing the parent hides a widget, so content set while the dialog is already visible stays
    // hidden until it is shown explicitly.
    content->setParent(this);
    if (m_big)
        content->setGeometry(90, 95, 590, 385);
    else
        content->setGeometry(90, 90, 533, 249);
}

void PopupDialog::setModel()
{
    setWindowModality(Qt::WindowModal);
}

void PopupDialog::show(bool center)
{
    if (m_pParent) {
        // A modal dialog is centred on the parent's screen whatever center says. Otherwise a 730 x
        // 360 popup under a 1280 x 800 parent goes to (275, 220). Without a parent no position is
        // set.
        if (windowModality() != Qt::NonModal) {
            QList<QRect> screens;
            for (const QScreen *screen : QGuiApplication::screens())
                screens.append(screen->geometry());
            move(popupplacement::onParentScreen(screens, m_pParent->geometry(), size()));
        } else if (center) {
            move(popupplacement::byParentSize(m_pParent->size(), size()));
        }
    }
    showMask();
    QWidget::show();
}

PopupDialog::ExecResult PopupDialog::exec()
{
    showMask();
    show(true);
    return static_cast<ExecResult>(runLoop());
}

PopupDialog::ExecResult PopupDialog::execWithPos(QPoint &pos)
{
    showMask();
    show(true);
    // Comes after show(true), whose own placement would otherwise override the given position.
    move(pos);
    return static_cast<ExecResult>(runLoop());
}

int PopupDialog::runLoop()
{
    // One run at a time: a second exec() while the first runs returns at once.
    if (m_pEventLoop)
        return m_execResult;
    QEventLoop loop;
    m_pEventLoop = &loop;
    // The dialog may be deleted while the loop runs; the loop itself is on the stack and outlives
    // it, but no member may be touched until this pointer has been checked.
    QPointer<PopupDialog> self(this);
    const int code = loop.exec(QEventLoop::AllEvents);
    if (!self)
        return code; // destroyed meanwhile: its destructor passed the result as the exit code
    m_pEventLoop = nullptr;
    return m_execResult;
}

void PopupDialog::setVisible(bool visible)
{
    BaseMoveDialog::setVisible(visible);
    if (!visible) {
        releaseMask();
        // This only asks the loop to end. The code 0 is not the result: while the dialog lives,
        // runLoop returns m_execResult instead.
        if (m_pEventLoop)
            m_pEventLoop->exit(0);
    }
}

void PopupDialog::setViewGeometry(int, int, int, int)
{
}

void PopupDialog::onCloseBtnClick()
{
    emit sendClose();
    // Closing asks a running loop to exit, but exec() returns only after this handler does, so the
    // result set below is still the one it reads.
    close();
    m_execResult = Close;
}

void PopupDialog::drawCloseButton(QString icon, int x, int y)
{
    // The button and its icon are created once; a later call only moves it.
    if (!m_pCloseBtn) {
        m_pCloseBtn = new ClickableLabel(this, false);
        m_pCloseBtn->setIcons(icon, QString(), QString(), QString(), QString(), QString(), QString());
        connect(m_pCloseBtn, &ClickableLabel::click, this, &PopupDialog::onCloseBtnClick);
    }
    m_pCloseBtn->move(x, y);
}

void PopupDialog::showMask()
{
    if (!m_withMask)
        return;
    if (KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(m_pParent))
        mask->showMasking(this);
}

void PopupDialog::releaseMask()
{
    if (!m_withMask)
        return;
    // Only an existing mask is released; releasing never creates one.
    if (KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(nullptr))
        mask->hideMasking(this);
}

void PopupDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    if (m_big)
        painter.drawPixmap(70, 0, QPixmap(QStringLiteral(":/res/popup/popup_bg_big.png")));
    else
        painter.drawPixmap(70, 0, QPixmap(QStringLiteral(":/res/popup/popup_bg_small.png")));
    if (m_title.isEmpty())
        return;
    painter.setPen(QColor(255, 255, 255, 255));
    // The font must be set before the title is measured below, or the width would belong to
    // another font.
    painter.setFont(m_titleFont);
    const int margin = m_big ? 20 : 30;
    // In the big popup, 790 wide, a title 100 pixels wide starts at (790 - 20 - 100) / 2 = 335.
    const int x = int((width() - margin - painter.fontMetrics().horizontalAdvance(m_title)) / 2.0);
    painter.drawText(x, 62, m_title);
}
