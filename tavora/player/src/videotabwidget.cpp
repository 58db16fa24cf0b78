// The minimised video's tab: one painted picture for rest, hover and press.
#include <player/videotabwidget.h>

#include <corekit/buttonicon.h>

namespace {

ButtonIcon *tabPicture()
{
    auto *picture = new ButtonIcon(26, 76);
    picture->setTextAlignVertical(true, 5, 10);
    picture->setIcon(QStringLiteral(":/res/player/video_hide_tab.png"), QPoint(0, 0));
    picture->setText(VideoTabWidget::tr("video"), QPoint(5, 0), 9, 26, 46, QColor(QStringLiteral("#000000")), true, false);
    picture->paint();
    return picture;
}

} // namespace

VideoTabWidget::VideoTabWidget(QWidget *parent)
    : ClickableLabel(parent, false)
{
    setIcons(tabPicture(), tabPicture(), tabPicture(), nullptr, nullptr, nullptr, nullptr);
}

VideoTabWidget::~VideoTabWidget() = default;

void VideoTabWidget::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}
