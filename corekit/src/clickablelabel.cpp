// The image button: state pixmaps, selection, enabling and the click signals.
#include <corekit/clickablelabel.h>

#include <corekit/buttonicon.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// The slot after the six IconType ones. changeIcon and getIcon reject it, so it is filled through
// setIcons.
constexpr int DisabledSlot = 6;

} // namespace

ClickableLabel::ClickableLabel(QWidget *parent, bool selectMode)
    : QLabel(parent)
    , m_selectMode(selectMode)
{
    // Captions may come from the server or the user: never interpret them as markup.
    setTextFormat(Qt::PlainText);
}

// The label owns the pixmaps in its slots; going through replace deletes one held by several slots
// only once.
ClickableLabel::~ClickableLabel()
{
    for (int i = 0; i < 7; ++i)
        replace(&m_pIcons[i], nullptr);
}

QPixmap **ClickableLabel::slot(int index)
{
    return &m_pIcons[index];
}

// Takes ownership of the new pixmap. Passing the one already in the slot changes nothing, since
// deleting it would leave the slot dangling.
void ClickableLabel::replace(QPixmap **target, QPixmap *pixmap)
{
    QPixmap *old = *target;
    if (old == pixmap)
        return;
    *target = pixmap;
    // A pixmap handed to two slots by mistake is deleted once, with its last slot.
    for (QPixmap *held : m_pIcons) {
        // The target was overwritten before this search, so a match means that another slot still
        // uses the old pixmap.
        if (held == old)
            return;
    }
    delete old; // virtual: a painted icon goes as a painted icon
}

void ClickableLabel::setIcons(QString normal, QString hover, QString pressed, QString selected,
                              QString selectedHover, QString selectedPressed, QString disabled)
{
    // An empty path gives an empty slot, for which showState falls back to the rest picture.
    auto load = [](const QString &path) { return path.isEmpty() ? nullptr : new QPixmap(path); };
    setIcons(load(normal), load(hover), load(pressed), load(selected), load(selectedHover), load(selectedPressed),
             load(disabled));
}

// Takes ownership of all the pixmaps; a null one empties its slot. QLabel keeps its own copy of
// what it shows, so the visible picture outlives a replaced slot.
void ClickableLabel::setIcons(QPixmap *normal, QPixmap *hover, QPixmap *pressed, QPixmap *selected,
                              QPixmap *selectedHover, QPixmap *selectedPressed, QPixmap *disabled)
{
    QPixmap *const incoming[7] = {normal, hover, pressed, selected, selectedHover, selectedPressed, disabled};
    for (int i = 0; i < 7; ++i)
        replace(slot(i), incoming[i]);
    // The normal picture is shown whatever the current state and sets the label's size; without
    // one, both picture and size stay.
    if (normal) {
        setPixmap(*normal);
        resize(normal->size());
    }
}

// Takes ownership but doesn't touch the visible picture, which follows at the next state change.
// With a type out of range the pixmap stays the caller's.
void ClickableLabel::changeIcon(IconType type, QPixmap *pixmap)
{
    if (type < NormalIcon || type > SelectedPressedIcon)
        return;
    replace(slot(type), pixmap);
}

// The label keeps ownership; the pointer holds only until the slot is replaced or the label is
// destroyed.
QPixmap *ClickableLabel::getIcon(IconType type) const
{
    if (type < NormalIcon || type > SelectedPressedIcon)
        return nullptr;
    return m_pIcons[type];
}

// Paints one ButtonIcon for each non-empty path, all with the same caption, and hands them to
// setIcons, which also empties the disabled slot.
void ClickableLabel::setTextIconsAndBackGround(const IconPaths &paths, const IconInfo &icon, const TextInfo &text,
                                               QString background, QPoint *backgroundPos, Qt::Alignment alignment)
{
    setAlignment(alignment);
    const QString *const statePaths[6] = {&paths.normal,   &paths.hover,         &paths.pressed,
                                          &paths.selected, &paths.selectedHover, &paths.selectedPressed};
    QPixmap *made[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (statePaths[i]->isEmpty())
            continue;
        auto *painted = new ButtonIcon(icon.width, icon.height);
        painted->setIcon(*statePaths[i], QPoint(icon.x, icon.y));
        // Only the three selected states get the background, and only when both its path and its
        // position are given.
        if (i >= SelectedIcon && !background.isEmpty() && backgroundPos)
            painted->setBackground(background, *backgroundPos);
        painted->setText(text.text, text.pos, text.fontSize, text.width, text.height, text.color, true, false);
        painted->paint();
        made[i] = painted;
    }
    setIcons(made[0], made[1], made[2], made[3], made[4], made[5], nullptr);
}

// Null for an empty slot and for a plain pixmap, so the caption and colour setters have no effect
// on icons loaded from paths by setIcons.
ButtonIcon *ClickableLabel::paintedIcon(int type, bool normalWhenOutOfRange) const
{
    if (type < NormalIcon || type > SelectedPressedIcon) {
        if (!normalWhenOutOfRange)
            return nullptr;
        type = NormalIcon;
    }
    return dynamic_cast<ButtonIcon *>(m_pIcons[type]);
}

// A type out of range means the normal icon here and in the underline setters; the colour setters
// ignore such a type.
void ClickableLabel::setText(const TextInfo &text, IconType type, bool fixedBox, Qt::AlignmentFlag alignment)
{
    if (ButtonIcon *icon = paintedIcon(type, true)) {
        icon->setTextAlignment(alignment);
        icon->setText(text.text, text.pos, text.fontSize, text.width, text.height, text.color, fixedBox, false);
        icon->paint();
    }
    update();
}

void ClickableLabel::setTextColor(IconType type, QColor color)
{
    if (ButtonIcon *icon = paintedIcon(type, false)) {
        icon->setTextColor(color);
        icon->paint();
    }
    update();
}

void ClickableLabel::setBackgroundColor(IconType type, QColor color)
{
    if (ButtonIcon *icon = paintedIcon(type, false)) {
        // Visible only on an icon without a background path, which paint prefers to the colour.
        icon->setBackgroundColor(color);
        icon->paint();
    }
    update();
}

void ClickableLabel::setUnderLine(IconType type, QPoint pos, int width, int height, QColor color)
{
    if (ButtonIcon *icon = paintedIcon(type, true))
        icon->setUnderLine(pos, width, height, color); // paints
    update();
}

void ClickableLabel::setUnderLineVisible(IconType type, bool visible)
{
    if (ButtonIcon *icon = paintedIcon(type, true))
        icon->setUnderLineVisible(visible); // paints
    update();
}

QString ClickableLabel::getNormalText() const
{
    if (const ButtonIcon *icon = dynamic_cast<const ButtonIcon *>(m_pIcons[NormalIcon]))
        return icon->getText();
    return QLabel::text();
}

// Replaces the picture with text, as a QLabel shows one or the other; the next setPixmap brings a
// picture back.
void ClickableLabel::setText(const QString &text)
{
    QLabel::setText(text);
}

void ClickableLabel::setSelect(bool selected)
{
    // Without this, showState would ignore the selection on a label built with select mode off.
    m_selectMode = true;
    m_selected = selected;
    showState(Rest);
}

bool ClickableLabel::getSelect() const
{
    return m_selected;
}

// Gates pressed, released, click and hovering; enter, leaved and mouseMove are still emitted, and
// the picture doesn't change.
void ClickableLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
}

void ClickableLabel::setEnabled(bool enabled)
{
    // Set first because showState reads it: the call below must already see the label enabled to
    // show its rest picture.
    m_disabled = !enabled;
    if (m_disabled && m_pIcons[DisabledSlot])
        setPixmap(*m_pIcons[DisabledSlot]);
    QLabel::setEnabled(enabled);
    if (enabled)
        showState(Rest);
}

void ClickableLabel::setDisabled(bool disabled)
{
    setEnabled(!disabled);
}

void ClickableLabel::setBtnID(QString id)
{
    m_btnID = id;
}

QString ClickableLabel::getBtnID() const
{
    return m_btnID;
}

// Copies the normal icon into the label again, whatever the state. QLabel holds a copy, so
// repainting a ButtonIcon alone would not show.
void ClickableLabel::update()
{
    if (m_pIcons[NormalIcon])
        setPixmap(*m_pIcons[NormalIcon]);
}

void ClickableLabel::showState(State state)
{
    if (m_disabled) {
        if (m_pIcons[DisabledSlot])
            setPixmap(*m_pIcons[DisabledSlot]);
        return;
    }
    // Relies on the slot order rest, hover, pressed in each group. A selected label takes slots 3,
    // 4 and 5, an unselected one 0, 1 and 2; a missing hover or pressed picture falls back to the
    // group's rest picture.
    const int first = (m_selectMode && m_selected) ? SelectedIcon : NormalIcon;
    QPixmap *rest = m_pIcons[first];
    QPixmap *chosen = rest;
    if (state == Hover && m_pIcons[first + 1])
        chosen = m_pIcons[first + 1];
    else if (state == Pressed && m_pIcons[first + 2])
        chosen = m_pIcons[first + 2];
    if (chosen)
        setPixmap(*chosen);
}

bool ClickableLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        emit showtooltip();
        return true; // no standard tooltip
    }
    // Past QLabel and QFrame on purpose: the label is a picture button, not a text widget.
    return QWidget::event(event);
}

// The base class isn't called and the event stays accepted, so a press on the button doesn't reach
// a parent that is dragged by its surface.
void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_clickable) {
        showState(Pressed);
        emit pressed();
    }
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    // Comes before the signals, so a slot that calls setSelect has the last word on the picture.
    // Hover returns only with the next enter event.
    showState(Rest);
    if (event->button() == Qt::LeftButton && m_clickable) {
        emit released();
        emit click();
    }
}

void ClickableLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    // Screen coordinates; unless mouse tracking is on, moves arrive only while a button is held.
    emit mouseMove(event->globalPos());
}

void ClickableLabel::enterEvent(QEvent *)
{
    if (m_clickable) {
        showState(Hover);
        emit hovering();
    }
    emit enter();
}

void ClickableLabel::leaveEvent(QEvent *)
{
    showState(Rest);
    emit leaved();
}
