// A row of the hands-up list.
#include "lianmaiviewitem.h"

#include <common/downloadurl.h>
#include <common/filedownloaderctrl.h>
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <reward/roundpixmap.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

#include <memory>

namespace {

constexpr int AvatarSide = LianmaiViewItem::Height - 8;
constexpr int ButtonWidth = 65;
// The name gets what the avatar, the button and 20 pixels of spacing leave of the row.
constexpr int NameWidth = LianmaiViewItem::Width - AvatarSide - ButtonWidth - 20;
constexpr int TextSize = 10;
constexpr int NameWeight = 50;

const QColor NameInk(QStringLiteral("#818890"));
const QColor GreyedNameInk(QStringLiteral("#D2D4D7"));
const QColor StageInk(QStringLiteral("#00CDF0"));
const QColor GreyedStageInk(QStringLiteral("#A2EDFA"));

// The round avatar of a picture, at the row's avatar size.
QPixmap roundAvatar(const QPixmap &picture)
{
    // The picture is stretched to a square whatever its proportions. The pixmap handed back is
    // owned here and freed on return, after its value has been copied out.
    const std::unique_ptr<QPixmap> round(getRoundPixmap(
        AvatarSide / 2, picture.scaled(AvatarSide, AvatarSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return *round;
}

// Builds one face of the stage button. Each face has the same size and right alignment, so the
// text keeps its right edge when faces change.
ButtonIcon *stageFace(const QString &text, const QColor &color)
{
    auto *face = new ButtonIcon(ButtonWidth, LianmaiViewItem::Height);
    face->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    face->setText(text, QPoint(0, 0), TextSize, 50, LianmaiViewItem::Height, color, true, false);
    face->paint();
    return face;
}

// Shared by the name label and by the measuring in setUserInfo(); a different font in either place
// would make the cut miss the label's width.
QFont nameFont()
{
    return ButtonIcon::getFont(TextSize, NameWeight);
}

} // namespace

LianmaiViewItem::LianmaiViewItem(QWidget *parent)
    : QWidget(parent)
    , m_pDownloader(new FileDownloaderCtrl(this))
{
    setFixedSize(Width, Height);
    m_pBackground = new QWidget(this);
    m_pBackground->setObjectName(QStringLiteral("rowBackground"));
    m_pBackground->setGeometry(0, 0, Width, Height);
    // Lets the widget draw the style sheet background that setUserInfo() sets for marked and
    // unmarked rows.
    m_pBackground->setAttribute(Qt::WA_StyledBackground);

    m_pAvatarLabel = new QLabel(m_pBackground);
    m_pAvatarLabel->setObjectName(QStringLiteral("avatarLabel"));
    m_pAvatarLabel->setGeometry(10, (Height - AvatarSide) / 2, AvatarSide, AvatarSide);
    showDefaultAvatar();

    m_pStageButton = new ClickableLabel(m_pBackground);
    m_pStageButton->setObjectName(QStringLiteral("stageButton"));
    m_pStageButton->setMouseTracking(false);
    // The button's select state stands for being on stage: unselected it offers "onStage",
    // selected it offers "end".
    m_pStageButton->setIcons(stageFace(tr("onStage"), StageInk), stageFace(tr("onStage"), QColor(QStringLiteral("#64686D"))),
                             nullptr, stageFace(tr("end"), QColor(QStringLiteral("#F66866"))),
                             stageFace(tr("end"), QColor(QStringLiteral("#64686D"))), nullptr, nullptr);
    m_pStageButton->setSelect(false);
    m_pStageButton->move(Width - 10 - ButtonWidth, 0);
    // The flag sent is true when the click asks to go on stage and false when it asks to end.
    // m_info is read at the click, so the request carries the user the row shows then.
    connect(m_pStageButton, &ClickableLabel::click, this,
            [this] { emit toStageReq(m_info, !m_pStageButton->getSelect()); });

    m_pNameLabel = new QLabel(m_pBackground);
    m_pNameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_pNameLabel->setGeometry(AvatarSide + 20, 0, NameWidth, Height);
    m_pNameLabel->setFont(nameFont());
    m_pNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setNameColor(NameInk);

    connect(m_pDownloader, &FileDownloaderCtrl::downloadedFinished, this, &LianmaiViewItem::onTopThreeAvatarDownload);
}

void LianmaiViewItem::showDefaultAvatar()
{
    m_pAvatarLabel->setPixmap(roundAvatar(QPixmap(QStringLiteral(":/res/default_avatar.png"))));
}

// The colour is kept in the label's palette, in the role QLabel draws its text with; nameColor()
// reads it back from there.
void LianmaiViewItem::setNameColor(const QColor &color)
{
    QPalette ink = m_pNameLabel->palette();
    ink.setColor(QPalette::WindowText, color);
    m_pNameLabel->setPalette(ink);
}

// The count is never cut, only the nickname: with 100 pixels and a "(12)" that takes 20, the name
// is elided to 80. The metrics must be those of the font the label draws with.
QString LianmaiViewItem::fittedName(const QString &nickname, int onStageTimes, const QFontMetrics &metrics, int width)
{
    const QString whole = tr("%1(%2)").arg(nickname).arg(onStageTimes);
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    const QString times = QStringLiteral("(%1)").arg(onStageTimes);
    return metrics.elidedText(nickname, Qt::ElideRight, width - metrics.horizontalAdvance(times)) + times;
}

// Fills the row and can be called again for another user. The id goes along with the download as
// its sign, by which onTopThreeAvatarDownload() recognises its answer. Until a picture arrives,
// the avatar shown before stays.
void LianmaiViewItem::setUserInfo(const HandsUpUserInfo &info)
{
    m_info = info;
    // Only web addresses are fetched; anything else, like none, shows the default picture.
    if (!m_info.avatar_url.isEmpty() && m_info.avatar_url != QLatin1String("blank")
        && corekit::isFetchableUrl(m_info.avatar_url))
        m_pDownloader->download(m_info.avatar_url, m_info.user_id);
    else
        showDefaultAvatar();

    m_pNameLabel->setText(fittedName(m_info.nickname, int(m_info.on_stage_times), QFontMetrics(nameFont()), NameWidth));
    m_pBackground->setStyleSheet(m_info.is_marked ? QStringLiteral("background-color:#EEEFF3;")
                                                  : QStringLiteral("background-color:#FFFFFF;"));
    setNameColor(m_info.is_greyed ? GreyedNameInk : NameInk);
    // The plain ink is set again explicitly, so a row filled after a greyed user does not keep the
    // pale colour. A greyed user on stage needs no change, as the selected face is the one shown.
    if (!m_info.is_greyed)
        m_pStageButton->setTextColor(ClickableLabel::NormalIcon, StageInk);
    else if (!m_info.is_on_stage)
        m_pStageButton->setTextColor(ClickableLabel::NormalIcon, GreyedStageInk);
    // Last: the colour change shows the normal face again.
    m_pStageButton->setSelect(m_info.is_on_stage);
}

QString LianmaiViewItem::userId() const
{
    return m_info.user_id;
}

// "Selected" here is the opposite of the label's own select state: true shows the "onStage" face,
// false the "end" face. isButtonSelected() inverts it in the same way.
void LianmaiViewItem::setButtonSelected(bool selected)
{
    m_pStageButton->setSelect(!selected);
}

bool LianmaiViewItem::isButtonSelected() const
{
    return !m_pStageButton->getSelect();
}

// Gives the text as displayed, with the count and possibly an ellipsis, not the plain nickname.
QString LianmaiViewItem::nameText() const
{
    return m_pNameLabel->text();
}

QColor LianmaiViewItem::nameColor() const
{
    return m_pNameLabel->palette().color(QPalette::WindowText);
}

QPixmap LianmaiViewItem::avatar() const
{
    return m_pAvatarLabel->pixmap(Qt::ReturnByValue);
}

void LianmaiViewItem::onTopThreeAvatarDownload(QVariant oSign, QByteArray oDownloadData)
{
    // An answer for another user comes from a download begun before the row was refilled and must
    // not replace the present avatar.
    if (oSign.toString() != m_info.user_id || oDownloadData.isNull())
        return;
    QPixmap picture;
    // Bytes that are no picture leave the avatar as it is, like a failed download.
    if (!picture.loadFromData(oDownloadData))
        return;
    m_pAvatarLabel->setPixmap(roundAvatar(picture));
}
