// The podium of the first three: the slots' pictures and their avatars.
#include "topthreebaseform.h"

#include "rewardrules.h"

#include <reward/roundpixmap.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <memory>

TopThreeBaseForm::TopThreeBaseForm() = default;
TopThreeBaseForm::~TopThreeBaseForm() = default;

QPixmap TopThreeBaseForm::roundAvatar(int slot, bool sharesFirst, const QPixmap &picture)
{
    // getRoundPixmap hands over a heap object, so the unique_ptr frees it once the value has been
    // copied out.
    const std::unique_ptr<QPixmap> round(getRoundPixmap(rewardrules::avatarRadius(slot, sharesFirst), picture));
    return *round;
}

QPoint TopThreeBaseForm::avatarOffset(int slot, bool sharesFirst)
{
    return rewardrules::avatarOffset(slot, sharesFirst);
}

void TopThreeBaseForm::updateAvatar(const QPixmap &picture, int slot, bool sharesFirst)
{
    // An empty place was not recorded by addSlotLabel, so a picture arriving for it ends here.
    ClickableLabel *label = m_slots.value(slot);
    if (!label)
        return;
    auto *icon = dynamic_cast<ButtonIcon *>(label->getIcon(ClickableLabel::NormalIcon));
    if (!icon)
        return;
    // The existing icon is changed in place and then composed again by paint, before the label is
    // asked to redraw.
    icon->setIcon(roundAvatar(slot, sharesFirst, picture), avatarOffset(slot, sharesFirst));
    icon->paint();
    label->update();
}

ClickableLabel *TopThreeBaseForm::addSlotLabel(QWidget *form, int slot, bool empty, bool sharesFirst,
                                               const QString &background, const QPixmap &avatar,
                                               const QString &nickname, QPoint pos, QPoint namePos)
{
    auto *icon = new ButtonIcon(85, 200);
    icon->setBackground(background, QPoint(14, 0));
    // An empty place keeps just its background, and the avatar and nickname passed in are ignored.
    if (!empty) {
        icon->setIcon(roundAvatar(slot, sharesFirst, avatar), avatarOffset(slot, sharesFirst));
        icon->setText(nickname, namePos, 10, 85, 40, Qt::white, true, false);
    }
    icon->paint();
    auto *label = new ClickableLabel(form, false);
    // The one picture given is the normal one, which is also the one updateAvatar fetches back.
    label->setIcons(icon, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    label->move(pos);
    label->show();
    // Recording filled places alone is what makes slotLabel return null for an empty one.
    if (!empty)
        m_slots.insert(slot, label);
    return label;
}
