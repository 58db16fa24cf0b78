/*
 * A drop-down box whose menu holds one list widget instead of separate entries, which gives it a
 * fixed height with scrolling. A press on the label opens the menu; a change of the list's current
 * entry closes it, updates the label and is passed on as currentItemChanged(). Setting items or
 * text from code writes the label directly.
 */
#include <common/kxcomboboxex.h>

#include <common/bglabel.h>
#include <common/listwidgetaction.h>

#include "dropdownstyle.h"
#include "plaintooltip.h"

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QMenu>
#include <QPixmap>

KXComboBoxEx::KXComboBoxEx(QWidget *parent, const QStringList &items, int menuHeight, Qt::Alignment alignment,
                           const QRect &textRect, const QString &backgroundPicture)
    : QWidget(parent)
{
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(13);

    const QPixmap background(backgroundPicture);
    // Must come before the menu is built, because the menu and the list take their width from
    // width().
    setFixedSize(background.size());

    m_pLabel = new BGLabel(10, this, alignment, textRect);
    m_pLabel->setTextColor(UiStyle::Grey);
    m_pLabel->setBackgroundPixmap(background);
    m_pLabel->resize(background.size());
    m_pLabel->setText(QString(), false);
    connect(m_pLabel, &BGLabel::press, this, &KXComboBoxEx::showMenu);
    connect(m_pLabel, &BGLabel::textTooLongHover, this,
            [this](const QString &text) { setToolTip(corekit::plainToolTip(text)); });

    m_pMenu = new QMenu(this);
    m_pMenu->setFixedSize(width(), menuHeight);
    m_pMenu->setContentsMargins(0, 0, 0, 0);
    m_pMenu->setStyleSheet(dropdownstyle::menuFrameStyleSheet());

    // Two pixels less each way leave room for the menu's 1 pixel border: a 120 x 200 menu holds a
    // 118 x 198 list.
    m_pListAction = new ListWidgetAction(font, items, QSize(width() - 2, menuHeight - 2), m_pMenu);
    // The list was filled before the connection below exists, so the first text is set by hand.
    if (!items.isEmpty())
        m_pLabel->setText(items.first(), false);
    connect(m_pListAction, &ListWidgetAction::currentItemChanged, this,
            [this](const QString &text, const QVariant &data) {
                m_pMenu->hide();
                m_pLabel->setText(text, false);
                emit currentItemChanged(text, data);
            });
    // A click on the entry that is already current causes no change signal, and the menu would
    // stay open without this.
    connect(m_pListAction, &ListWidgetAction::itemClicked, m_pMenu, &QMenu::hide);
    m_pMenu->addAction(m_pListAction);
}

void KXComboBoxEx::setItems(const QStringList &items, int index)
{
    // An index out of range selects the first entry.
    if (index < 0 || index >= items.size())
        index = 0;
    m_pListAction->setItems(items, index);
    // For an empty list value() gives an empty string, which clears the label.
    m_pLabel->setText(items.value(index), false);
}

void KXComboBoxEx::setText(const QString &text)
{
    m_pLabel->setText(text, false);
}

QString KXComboBoxEx::text() const
{
    return m_pLabel->text();
}

void KXComboBoxEx::setIcon(const QString &picture)
{
    // An empty name keeps the present picture; a new one does not change the size of the box.
    if (!picture.isEmpty())
        m_pLabel->setBackgroundPixmap(QPixmap(picture));
}

void KXComboBoxEx::showMenu()
{
    m_pMenu->exec(mapToGlobal(QPoint(0, height())));
}
