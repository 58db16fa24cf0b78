/*
 * Builds a warning with a text, a picture of the taskbar under it and two buttons, all at fixed
 * positions set in the constructor. Both buttons come from makeButton, and a click on either goes
 * to answer, which logs it, stores the result and closes the dialog. The dialog only reports the
 * choice and changes no taskbar setting itself, so acting on the result is up to the caller.
 */
#include "dealtaskbarhiddenwidget.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QLabel>

namespace {

const QColor CaptionColor(207, 98, 0);

} // namespace

DealTaskBarHiddenWidget::DealTaskBarHiddenWidget(QWidget *parent)
    : PopupDialog(false, true, nullptr, parent)
{
    setTitle(tr("Warning"));
    // setWindowFlags replaces the whole set, so the flags already there are carried over. It also
    // hides a visible window, which does not matter before the first show.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModel();

    auto *text = new QLabel(this);
    text->setFixedSize(570, 160);
    text->setFont(totalcommon::getFont(15, 50));
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setWordWrap(true);
    text->setText(tr("You have turned on the system taskbar auto-hide feature, which may interfere playback "
                     "recording. Click\"auto-hide off\",we will turn off the auto-hide."));
    text->move(100, 120);

    // The aspect ratio is kept, so the picture may be smaller than 570 by 60: an image of 1140 by
    // 60 becomes 570 by 30.
    const QPixmap taskbar = QPixmap(QStringLiteral(":/res/setting/taskbar.png"))
                                .scaled(570, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto *icon = new ButtonIcon(570, 60);
    icon->setIcon(taskbar, QPoint(0, 0));
    icon->paint();
    auto *picture = new ClickableLabel(this, false);
    picture->setIcons(icon, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The text ends at y 280 (120 + 160), and the picture starts right there.
    picture->move(text->x() + (text->width() - icon->width()) / 2, text->y() + text->height());

    connect(makeButton(tr("Auto-hide off"), QPoint(213, 420)), &ClickableLabel::click, this,
            [this] { answer(0, "DealTaskBarHiddenWidget::pCancleHideBtn BtnClicked "); });
    connect(makeButton(tr("Quit"), QPoint(413, 420)), &ClickableLabel::click, this,
            [this] { answer(1, "DealTaskBarHiddenWidget::pQuitBtn BtnClicked "); });
}

ClickableLabel *DealTaskBarHiddenWidget::makeButton(const QString &text, const QPoint &pos)
{
    // The caption is captured by reference, which holds because face is used only within this
    // call.
    auto face = [&text](const char *path) {
        return ButtonIcon::makeIcon(QString::fromLatin1(path), 146, 46, QPoint(0, 0), text, QPoint(0, 0), 11, 146, 42,
                                    CaptionColor, true, false);
    };
    auto *button = new ClickableLabel(this, false);
    button->setIcons(face(":/res/pop_blue_btn_normal.png"), face(":/res/pop_blue_btn_hover.png"),
                     face(":/res/pop_blue_btn_press.png"), nullptr, nullptr, nullptr, nullptr);
    button->move(pos);
    return button;
}

void DealTaskBarHiddenWidget::answer(int result, const char *record)
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("DealTaskBarHiddenWidget::answer"), QString::fromLatin1(record)});
    // Set before close, so the answer is in place by the time the dialog ends.
    m_execResult = result;
    close();
}
