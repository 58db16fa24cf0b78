// The personal panel's settings menu.
#include "settingbgwidget.h"

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace {

// Translated once, when the first menu is built.
const QStringList &entryTexts()
{
    // The position in this list is the number that optionClick reports: 0 is check update and 3 is
    // sign out. A new entry also needs the array size, the bounds in entry, the loops and the
    // widget height changed.
    static const QStringList texts{SettingBGWidget::tr("check update"), SettingBGWidget::tr("check devices"),
                                   SettingBGWidget::tr("upload playbacks"), SettingBGWidget::tr("sign out")};
    return texts;
}

QPen separatorPen()
{
    return QPen(QColor(217, 218, 221, 255), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

SettingBGWidget::SettingBGWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(135, 142);
    // Without a focus policy the menu could not take the focus by click or tab, and closing relies
    // on losing it.
    setFocusPolicy(Qt::StrongFocus);
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPointSize(12);
    // The family's stand-in on this system can be wider: the size steps down until every entry fits.
    for (int size = 12; size > 8; --size) {
        font.setPointSize(size);
        int widest = 0;
        for (const QString &text : entryTexts())
            widest = qMax(widest, QFontMetrics(font).horizontalAdvance(text));
        // The limit is 135 - 10 = 125 pixels. If no size from 12 down to 9 fits, the font stays at
        // 9 and the text may be cut.
        if (widest <= width() - 10)
            break;
    }
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(116, 119, 124, 255));
    for (int i = 0; i < 4; ++i) {
        auto *entry = new ClickableLabel(this);
        entry->setFixedSize(width(), 30);
        entry->setAlignment(Qt::AlignCenter);
        entry->setFont(font);
        entry->setPalette(palette);
        entry->setText(entryTexts().at(i));
        entry->move(0, 30 * i);
        // The index is captured by value, because the loop variable is gone when a click arrives.
        connect(entry, &ClickableLabel::click, this, [this, i] { onEntryClicked(i); });
        m_pEntries[i] = entry;
    }
}

SettingBGWidget::~SettingBGWidget() = default;

ClickableLabel *SettingBGWidget::entry(int nWhich) const
{
    // A number outside 0 to 3 gives null, so callers must check.
    return nWhich >= 0 && nWhich < 4 ? m_pEntries[nWhich] : nullptr;
}

void SettingBGWidget::onEntryClicked(int nWhich)
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("SettingBGWidget::onEntryClicked"),
                                           QStringLiteral("SettingBGWidget::%1 BtnClicked ").arg(entryTexts().at(nWhich))});
    // Hiding comes before the signal, so whatever the receiver opens does not share the screen
    // with the menu. Hiding can also bring a focus-out event, whose second hide changes nothing.
    hide(); // a choice closes the menu
    emit optionClick(nWhich);
}

void SettingBGWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/res/personInfo/settingoptions.png"))
                                 .scaled(135, 142, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.setPen(separatorPen());
    // Three lines at y 30, 60 and 90 part the four rows, with a margin of 15 pixels at both sides.
    for (int i = 0; i < 3; ++i)
        painter.drawLine(15, 30 * i + 30, 120, 30 * i + 30);
}

void SettingBGWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    hide();
}
