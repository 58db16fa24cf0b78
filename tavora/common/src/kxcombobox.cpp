/*
 * A drop-down box made of a label with a background picture and a popup menu. The label's press
 * opens the menu, and a chosen entry goes through triggered(), which updates the label and emits
 * select(). selectText() takes the same path, so a choice by code and one by the user look alike
 * to receivers. Entry texts are stored with doubled "&" and must be read back through entryText().
 */
#include <common/kxcombobox.h>

#include <common/bglabel.h>

#include "dropdownstyle.h"
#include "plaintooltip.h"

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QToolTip>

namespace {

// Pixels kept free beside an entry's text before it counts as too long.
constexpr int kTooltipReserve = 30;

// A menu entry's text shows "&" as it is: doubled, it is no shortcut mark.
QString menuText(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString entryText(const QAction *action)
{
    // Reverses menuText(): "A&B" is stored as "A&&B" and comes back as "A&B", so comparisons and
    // signals use the caller's text.
    return action->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

KXComboBox::KXComboBox(QWidget *parent, Qt::Alignment alignment, const QRect &textRect,
                       const QString &backgroundPicture)
    : QWidget(parent)
    , m_pMenu(new QMenu(this))
    , m_textRect(textRect)
{
    QFont menuFont(totalcommon::getDefaultFontFamily());
    menuFont.setPixelSize(13);
    m_pMenu->setFont(menuFont);
    m_pMenu->setPalette(totalcommon::getPalette(UiStyle::Grey));
    connect(m_pMenu, &QMenu::hovered, this, &KXComboBox::onHovered);
    m_pMenu->setStyleSheet(dropdownstyle::menuStyleSheet());

    m_pLabel = new BGLabel(10, this, alignment, textRect);
    m_pLabel->setTextColor(UiStyle::Grey);

    const QPixmap background(backgroundPicture);
    // The picture sets the size of the whole box, and its width is also that of the menu.
    m_pMenu->setFixedWidth(background.width());
    m_pLabel->setBackgroundPixmap(background);
    m_pLabel->resize(background.size());
    m_pLabel->setText(QString(), false);
    setFixedSize(background.size());

    connect(m_pLabel, &BGLabel::press, this, &KXComboBox::showMenu);
    connect(m_pLabel, &BGLabel::textTooLongHover, this,
            [this](const QString &text) { setToolTip(corekit::plainToolTip(text)); });
    connect(m_pMenu, &QMenu::triggered, this, &KXComboBox::triggered);
}

QAction *KXComboBox::addItem(const QString &text, const QVariant &data)
{
    // An empty text adds no entry, so callers must expect null.
    if (text.isEmpty())
        return nullptr;
    QAction *action = m_pMenu->addAction(menuText(text));
    action->setData(data);
    // While the label is empty, a new entry becomes the current one. This happens without
    // select(), so filling the box does not look like a choice.
    if (m_pLabel->text().isEmpty()) {
        m_pCurrentAction = action;
        m_pLabel->setText(text, false);
    }
    return action;
}

void KXComboBox::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text);
}

bool KXComboBox::selectText(const QString &text)
{
    const QList<QAction *> actions = m_pMenu->actions();
    for (QAction *action : actions) {
        // With equal texts the first entry wins.
        if (entryText(action) == text) {
            triggered(action);
            return true;
        }
    }
    return false;
}

void KXComboBox::setText(const QString &text)
{
    // Changes the label alone: the current entry stays as it was and select() is not emitted.
    m_pLabel->setText(text, false);
}

QString KXComboBox::text() const
{
    return m_pLabel->text();
}

void KXComboBox::setMenuHMargin(int margin)
{
    Q_UNUSED(margin)
}

void KXComboBox::showMenu()
{
    // Without entries a press does nothing.
    if (m_pMenu->actions().isEmpty())
        return;
    // Opens at the lower left corner of the box and returns when the menu has closed.
    m_pMenu->exec(mapToGlobal(QPoint(0, height())));
}

void KXComboBox::triggered(QAction *action)
{
    m_pCurrentAction = action;
    const QString text = entryText(action);
    // The label is updated before the signal, so a receiver that calls text() already gets the new
    // value.
    m_pLabel->setText(text, false);
    emit select(text, action->data());
}

void KXComboBox::onHovered(QAction *action)
{
    const QString text = entryText(action);
    // Entries that fit need no tip. In a box 120 wide, a text of 90 pixels passes and one of 91
    // gets a tip.
    if (QFontMetrics(m_pMenu->font()).horizontalAdvance(text) + kTooltipReserve <= width())
        return;
    // Font and palette of QToolTip are shared by the whole application, so later tips use them
    // too.
    QToolTip::setFont(m_pMenu->font());
    QToolTip::setPalette(m_pMenu->palette());
    QToolTip::showText(QCursor::pos(), corekit::plainToolTip(text), m_pMenu);
}
