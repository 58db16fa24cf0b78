// The minimised video's tab: one painted picture for rest, hover and press.
#include <player/videotabwidget.h>

#include <corekit/buttonicon.h>

#include <algorithm>

namespace {

constexpr int MaxChars = 5;
constexpr int CharGap = 7; // what the painted icon puts between the characters of a column

struct CaptionLayout
{
    int charHeight;
    int boxHeight;
};

// Ten-pixel characters in a box 46 high at the tab's top, made for a caption of two ideographs; a
// longer column (a word of five letters) would run off the tab, and gets closer characters in a
// box of the tab's height instead.
CaptionLayout captionLayout(const QString &caption)
{
    const int n = std::min<int>(caption.size(), MaxChars);
    if (n * 10 + (n - 1) * CharGap <= 46)
        return {10, 46};
    return {7, 70};
}

ButtonIcon *tabPicture()
{
    const QString caption = VideoTabWidget::tr("video");
    const CaptionLayout layout = captionLayout(caption);
    auto *picture = new ButtonIcon(26, 76);
    picture->setTextAlignVertical(true, MaxChars, layout.charHeight);
    picture->setIcon(QStringLiteral(":/res/player/video_hide_tab.png"), QPoint(0, 0));
    picture->setText(caption, QPoint(5, 0), 9, 26, layout.boxHeight, QColor(QStringLiteral("#000000")), true, false);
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
