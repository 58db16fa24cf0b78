/*
 * Draws a bar that counts down to the start of class and emits sig_sendClassBegin once its button
 * has been clicked and a dialog confirmed. m_state picks the background width, the sentence and
 * whether the one-second timer runs. onTick moves the bar from state 0 to 1 on its own; other
 * changes come through setClassState. Ticks and state changes end in update(), and paintEvent then
 * asks text() for the current sentence.
 */
#include "cclassbegin.h"

#include "clocktext.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/kxutil.h>

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

ButtonIcon *buttonIcon(const QString &text)
{
    return ButtonIcon::makeIcon(QStringLiteral(":/res/classbeginbtn.png"), 100, 50, QPoint(0, 0), text, QPoint(0, 0),
                                12, 100, 50, QColor(207, 98, 0, 255), true, false);
}

} // namespace

CClassBegin::CClassBegin(int secondsToStart, int state, QWidget *parent)
    : QWidget(parent, Qt::WindowFlags())
    , m_state(state)
    , m_seconds(secondsToStart)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // Comes before the button is placed: it resizes the bar to the pixmap, and the button's x is
    // worked out from width().
    makeBackground();

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CClassBegin::onTick);
    if (m_state == 0)
        m_pTimer->start(1000);

    m_pButton = new ClickableLabel(this, false);
    setBtnText(true);
    connect(m_pButton, &ClickableLabel::click, this, &CClassBegin::slot_classBeginClicked);
    m_pButton->move(width() - m_pButton->width(), 0);
    m_pButton->show();
}

CClassBegin::~CClassBegin()
{
    delete m_pBackground;
}

void CClassBegin::makeBackground()
{
    // On the first call the pointer is null and delete does nothing; later it frees the picture of
    // the previous state.
    delete m_pBackground;
    m_pBackground = kxutil::NinePatch(QStringLiteral(":/res/classbegin.png"), 20, 20, m_state == 2 ? 285 : 420, 50);
    resize(m_pBackground->size());
}

void CClassBegin::setClassState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    makeBackground();
    // Only the waiting state counts: a countdown left running would turn a class-over bar into
    // the late one when it reaches 0.
    if (m_state == 0)
        m_pTimer->start(1000);
    else
        m_pTimer->stop();
    // The bar may just have changed between 420 and 285 pixels, so the button has to be put back
    // at the right edge.
    m_pButton->move(width() - m_pButton->width(), 0);
    update();
}

void CClassBegin::setBtnText(bool first)
{
    m_firstText = first;
    const QString text = first ? tr("classbegin") : tr("rebegin");
    m_pButton->setIcons(buttonIcon(text), buttonIcon(text), buttonIcon(text), nullptr, nullptr, nullptr, nullptr);
}

void CClassBegin::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

QString CClassBegin::text() const
{
    if (m_state == 0)
        return tr("time left to class begin") + m_timeText + QStringLiteral(", ") + tr("ready to go");
    if (m_state == 1)
        return tr("time over to class begin, please begin class fast");
    return tr("class is over, you can choose");
}

// The late state comes one tick after zero: with 1 second left, a tick shows 00:00 and stays in
// state 0, and the next one finds 0, sets state 1 and stops the timer. The background is not
// rebuilt, because states 0 and 1 share the 420 pixel width.
void CClassBegin::onTick()
{
    if (m_seconds > 0) {
        --m_seconds;
    } else {
        m_state = 1;
        m_pTimer->stop();
    }
    // Minutes do not roll over into hours: 3700 seconds gives 61:40.
    m_timeText = classclock::part(m_seconds / 60) + QLatin1Char(':') + classclock::part(m_seconds % 60);
    update();
}

void CClassBegin::slot_classBeginClicked()
{
    // exec() runs its own event loop, in which the dialog can be destroyed, for example together
    // with its parent. The QPointer then turns null and the deleteLater below is skipped.
    QPointer<KXConfirmDialog> question =
        new KXConfirmDialog(DataSingleton::Instance()->m_pTopWidget, QString(), tr("begin class and recording"),
                            KXConfirmDialog::OkCancelButton, true, KXConfirmDialog::tr("confirm"),
                            KXConfirmDialog::tr("cancel"), true, nullptr);
    const int result = question->exec();
    if (question) // an exec ended otherwise leaves the dialog to us
        question->deleteLater();
    if (result == PopupDialog::Ok)
        emit sig_sendClassBegin();
}

void CClassBegin::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(rect(), *m_pBackground);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 255));
    // The text box is narrower in the class-over state because the bar is, and the button takes
    // the right end.
    const QRect box = m_state == 2 ? QRect(20, 0, 160, 50) : QRect(20, 0, 300, 50);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text());
}
