// The podium of the first three, shared by the total rank and the answer rank pop-up.
#pragma once

#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QString>

class ButtonIcon;
class ClickableLabel;
class QWidget;

// A second base of the forms with a podium: the labels of the filled slots by slot number
// (0 first, 1 second, 2 third). The labels are the form's children.
class TopThreeBaseForm
{
public:
    // The slot's circular avatar of the picture: large for slot 0 and a shared first place,
    // smaller for slots 1 and 2; a null picture for any other slot.
    static QPixmap roundAvatar(int slot, bool sharesFirst, const QPixmap &picture);
    // Where the avatar stands inside the slot's picture.
    static QPoint avatarOffset(int slot, bool sharesFirst);

    // Puts the avatar on the slot's picture and shows it; a slot without a label is left alone.
    void updateAvatar(const QPixmap &picture, int slot, bool sharesFirst);

    // The label of a filled slot, or null.
    ClickableLabel *slotLabel(int slot) const { return m_slots.value(slot); }

protected:
    TopThreeBaseForm();
    ~TopThreeBaseForm();

    // A slot's label on the form at pos: the 85 x 200 picture with the background at (14, 0) and,
    // unless empty, the avatar and the nickname (white, size 10, in an 85 x 40 box at namePos).
    // A filled slot's label is recorded in the map.
    ClickableLabel *addSlotLabel(QWidget *form, int slot, bool empty, bool sharesFirst, const QString &background,
                                 const QPixmap &avatar, const QString &nickname, QPoint pos, QPoint namePos);

    QMap<int, ClickableLabel *> m_slots;
};
