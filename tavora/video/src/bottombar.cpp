// The six-seat tile's bottom bar.
#include "bottombar.h"

#include <common/ctexttooltip.h>
#include <corekit/clickablelabel.h>
#include <corekit/kxutil.h>
#include <corekit/progressbar.h>
#include <corekit/totalcommon.h>

#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <memory>

namespace {

// Paints a dark translucent strip with the participant's name and volume bar on the left and the
// muted-microphone hint, with an optional text label, on the right. layoutItems() does all the
// positioning and runs again whenever the width or the set of items changes. setMute() and
// setVolume() need no new layout, because room is reserved for hidden items as well. A name too
// long for its space is shortened, and its label then opens a tooltip with the full text.
constexpr int BarHeight = 20;
constexpr int ItemY = 2;
constexpr int Margin = 7;

// The 24 x 12 here matches the fixed size the constructor gives the volume bar; change them
// together.
QPixmap *volumePicture(const QString &path)
{
    return new QPixmap(QPixmap(path).scaled(24, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

BottomBar::BottomBar(QString userId, QString nickname, int width, QWidget *parent)
    : QWidget(parent)
    , m_pNameLabel(new ClickableLabel(this))
    , m_pHintIcon(new QLabel(this))
    , m_pVolumeBar(new ProgressBar(volumePicture(QStringLiteral(":/res/video/mic_volume_bg.png")),
                                   volumePicture(QStringLiteral(":/res/video/mic_volume.png")), this))
    , m_userId(std::move(userId))
    , m_nickname(std::move(nickname))
    , m_font(totalcommon::getFont(10, 50))
{
    setFixedSize(width, BarHeight);
    setAttribute(Qt::WA_TranslucentBackground);

    m_pNameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_pNameLabel->setFont(m_font);
    m_pNameLabel->setPalette(totalcommon::getPalette(QColor(QStringLiteral("#ffffff"))));

    m_pHintIcon->setObjectName(QStringLiteral("hintIcon"));
    m_pHintIcon->setPixmap(QPixmap(QStringLiteral(":/res/video/hint_forbid_mic.png"))
                               .scaled(12, 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_pHintIcon->setFixedSize(12, 15);
    m_pHintIcon->hide();

    m_pVolumeBar->setObjectName(QStringLiteral("volumeBar"));
    m_pVolumeBar->setFixedSize(24, 12);
    // A starting value that isn't seen: the bar is hidden until the first setVolume(), which
    // replaces it.
    m_pVolumeBar->setProgress(10, 50);
    m_pVolumeBar->hide();

    layoutItems();
}

void BottomBar::setTeacherClient(bool teacher)
{
    // The label's existence serves as the flag, so a repeated call neither adds a second label nor
    // lays out again.
    if (teacher == (m_pMuteLabel != nullptr))
        return;
    if (teacher) {
        m_pMuteLabel = new QLabel(this);
        m_pMuteLabel->setObjectName(QStringLiteral("muteLabel"));
        m_pMuteLabel->setFont(m_font);
        QPalette palette = m_pMuteLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        m_pMuteLabel->setPalette(palette);
        m_pMuteLabel->setAlignment(Qt::AlignCenter);
        m_pMuteLabel->setText(tr("mute"));
        // Measured from the translated text, so the width follows the language; layoutItems()
        // takes it off the name's space.
        m_pMuteLabel->setFixedSize(QFontMetrics(m_font).horizontalAdvance(m_pMuteLabel->text()), 15);
        // isVisibleTo asks whether the hint would show once the bar does. isVisible() is false
        // while the window is hidden and would lose a mute set before then.
        m_pMuteLabel->setVisible(m_pHintIcon->isVisibleTo(this));
    } else {
        delete m_pMuteLabel;
        // Reset before layoutItems(), which tests the pointer to decide where the hint goes.
        m_pMuteLabel = nullptr;
    }
    layoutItems();
}

void BottomBar::setBarWidth(int width)
{
    if (width == this->width())
        return;
    setFixedSize(width, BarHeight);
    layoutItems();
}

void BottomBar::setMute(bool mute)
{
    m_pHintIcon->setVisible(mute);
    if (m_pMuteLabel)
        m_pMuteLabel->setVisible(mute);
}

void BottomBar::setVolume(int value, int maximum)
{
    // Stays shown from the first call on; setMute() doesn't hide it.
    m_pVolumeBar->show();
    m_pVolumeBar->setProgress(value, maximum);
}

void BottomBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Leaves 2 pixels free on the left and 3 on the right: a width of 160 fills columns 2 to 156.
    painter.fillRect(QRect(2, 0, width() - 5, height()), QColor(0, 0, 0, 120));
}

void BottomBar::slot_showFullName()
{
    const QFontMetrics metrics(m_font);
    // Made on the first call and reused for later ones.
    if (!m_pToolTip)
        m_pToolTip = new CTextToolTip(window());
    // Sized to the full name plus 15 pixels; the unique_ptr frees the picture when the slot
    // returns.
    std::unique_ptr<QPixmap> background(
        kxutil::NinePatch(QStringLiteral(":/res/tooltips1.png"), 10, 10, metrics.horizontalAdvance(m_nickname) + 15, 35));
    m_pToolTip->showTip(m_nickname, *background, 1);
    const QPoint cursor = QCursor::pos();
    const QRect frame = m_pToolTip->frameGeometry();
    // Centred over the cursor, its lower edge 10 pixels above: with the cursor at (300, 200), a
    // 100 x 35 tip goes to (250, 155).
    m_pToolTip->move(cursor.x() - frame.width() / 2, cursor.y() - 10 - frame.height());
    m_pToolTip->raise();
}

void BottomBar::layoutItems()
{
    const int muteWidth = m_pMuteLabel ? m_pMuteLabel->width() : 0;
    // A 160-pixel bar without the mute label leaves 160 - 12 - 24 - 35 = 89 for the name; a
    // 28-pixel label cuts that to 61. The 35 covers the gaps and keeps the volume bar clear of the
    // hint.
    const int space = width() - m_pHintIcon->width() - m_pVolumeBar->width() - muteWidth - 35;
    const QFontMetrics metrics(m_font);
    const QString shown = metrics.horizontalAdvance(m_nickname) >= space
                              ? metrics.elidedText(m_nickname, Qt::ElideRight, space)
                              : m_nickname;
    m_pNameLabel->setText(shown);
    m_pNameLabel->setFixedSize(metrics.horizontalAdvance(shown), 15);
    m_pNameLabel->move(Margin, ItemY);

    // Compares the texts, not the widths, so the tooltip exists only if something was really cut.
    // UniqueConnection keeps repeated layouts from stacking connections and needs a member
    // function as its slot. The other branch drops every connection from the label, whoever made
    // it.
    if (shown != m_nickname)
        connect(m_pNameLabel, &ClickableLabel::showtooltip, this, &BottomBar::slot_showFullName, Qt::UniqueConnection);
    else
        disconnect(m_pNameLabel, nullptr, nullptr, nullptr);

    // Placed after the name's final width is set, since it follows directly behind it.
    m_pVolumeBar->move(m_pNameLabel->x() + m_pNameLabel->width() + Margin, ItemY);
    if (m_pMuteLabel) {
        // Placed before the hint, whose position derives from it: with a width of 160 and a
        // 28-pixel label, the label goes to 125 and the hint to 106.
        m_pMuteLabel->move(width() - m_pMuteLabel->width() - Margin, ItemY);
        m_pHintIcon->move(m_pMuteLabel->x() - m_pHintIcon->width() - Margin, ItemY);
    } else {
        m_pHintIcon->move(width() - m_pHintIcon->width() - Margin, ItemY);
    }
}
