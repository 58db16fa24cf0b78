// The landing screen's personal panel.
#include "personalinfowidget.h"

#include "avatarfiles.h"
#include "settingbgwidget.h"

#include <common/filedownloader.h>

#include <reward/roundpixmap.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QSettings>

#include <memory>

namespace {

const QString CurrentPersonKey = QStringLiteral("/CurrentPerson/guid");
const QColor NameColour(QStringLiteral("#25475c"));

QPixmap *settingIcon(const QString &background)
{
    const QString text = PersonalInfoWidget::tr("setting");
    const QFontMetrics metrics(ButtonIcon::getFont(10, 50));
    const int tw = metrics.horizontalAdvance(text);
    const int th = metrics.height();
    auto *icon = new ButtonIcon(100, 30);
    icon->setBackground(background, QPoint(0, 0));
    const int gearX = (100 - tw - 21) / 2;
    icon->setIcon(QStringLiteral(":/res/personInfo/shezhiicon.png"), QPoint(gearX, (30 - 16) / 2));
    icon->setText(text, QPoint(gearX + 21, (30 - th) / 2), 10, tw, th, QColor(255, 255, 255, 255), false, false);
    icon->paint();
    return icon;
}

QPixmap *momentIcon()
{
    auto *icon = new ButtonIcon(90, 90);
    icon->setBackground(QStringLiteral(":/res/personInfo/temproombg.png"), QPoint(0, 0));
    icon->setIcon(QStringLiteral(":/res/personInfo/tempclassroom.png"), QPoint((90 - 48) / 2, 8));
    icon->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setText(PersonalInfoWidget::tr("momentclass"), QPoint(0, 43), 10, 90, 40, QColor(0, 0, 0, 255), true, false);
    icon->paint();
    return icon;
}

void drawRound(QPainter &painter, const QPixmap &picture)
{
    std::unique_ptr<QPixmap> round(getRoundPixmap(45, picture));
    painter.drawPixmap(8, 20, *round);
}

} // namespace

PersonalInfoWidget::PersonalInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    resize(200, 800);

    m_pNameBtn = new ClickableLabel(this);
    m_pNameBtn->setFixedSize(86, 45);
    m_pNameBtn->move(105, DataSingleton::Instance()->isTeacher() ? 30 : 45);
    m_pNameBtn->setIcons(new ButtonIcon(86, 45), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    setPersonName(m_currentPerson.name);

    m_pChangeAccountWidget = new ChangeAccountWidget(this);
    m_pChangeAccountWidget->move(13, 105);
    m_pChangeAccountWidget->hide();
    m_pSettingMenu = new SettingBGWidget(this);
    m_pSettingMenu->hide();

    m_pSettingButton = new ClickableLabel(this);
    m_pSettingButton->setFixedSize(100, 30);
    m_pSettingButton->move(50, 530);
    m_pSettingButton->setIcons(settingIcon(QStringLiteral(":/res/personInfo/settingnormal.png")),
                               settingIcon(QStringLiteral(":/res/personInfo/settinghover.png")),
                               settingIcon(QStringLiteral(":/res/personInfo/settingclick.png")), nullptr, nullptr,
                               nullptr, nullptr);

    m_pChangeAccount = new ClickableLabel(this);
    m_pChangeAccount->setIcons(QStringLiteral(":/res/personInfo/qiehuananniu.png"), QString(), QString(), QString(),
                               QString(), QString(), QString());
    m_pChangeAccount->move(70, 90);

    m_pMomentClassBtn = new ClickableLabel(this);
    connect(m_pChangeAccountWidget, &ChangeAccountWidget::changePerson, this, &PersonalInfoWidget::onChangePerson);
    connect(m_pSettingMenu, &SettingBGWidget::optionClick, this, &PersonalInfoWidget::onOptionClik);
    connect(m_pChangeAccount, &ClickableLabel::click, this, &PersonalInfoWidget::onChangeAccountClicked);
    connect(m_pSettingButton, &ClickableLabel::click, this, &PersonalInfoWidget::onSettingClicked);
    connect(m_pMomentClassBtn, &ClickableLabel::click, this, &PersonalInfoWidget::onMomentClassClicked);
    m_pMomentClassBtn->setIcons(momentIcon(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_pMomentClassBtn->setFixedSize(90, 90);
    m_pMomentClassBtn->move(55, 500);

    initCloudDiskBtn();
}

PersonalInfoWidget::~PersonalInfoWidget() = default;

void PersonalInfoWidget::initCloudDiskBtn()
{
    if (m_pCloudDiskBtn)
        return;
    m_pCloudDiskBtn = new ClickableLabel(this);
    m_pCloudDiskBtn->setIcons(ButtonIcon::makeIcon(QStringLiteral(":/res/file_manager.png"), 86, 20, QPoint(0, 0),
                                                   tr("my cloud disk"), QPoint(23, 0), 10, 62, 20,
                                                   QColor(QStringLiteral("#25475c")), false, true),
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_pCloudDiskBtn->move(102, 78);
    connect(m_pCloudDiskBtn, &ClickableLabel::click, this, &PersonalInfoWidget::onCloudDiskClicked);
    connect(m_pCloudDiskBtn, &ClickableLabel::enter, this,
            [this] { m_pCloudDiskBtn->setTextColor(ClickableLabel::NormalIcon, QColor(QStringLiteral("#64A1E9"))); });
    connect(m_pCloudDiskBtn, &ClickableLabel::leaved, this,
            [this] { m_pCloudDiskBtn->setTextColor(ClickableLabel::NormalIcon, QColor(QStringLiteral("#25475c"))); });
    const DataSingleton *state = DataSingleton::Instance();
    setCloudDiskBtnVisible(state->isTeacher() && state->clientType() == 3);
}

void PersonalInfoWidget::setCloudDiskBtnVisible(bool visible)
{
    if (m_pCloudDiskBtn)
        m_pCloudDiskBtn->setVisible(visible);
}

void PersonalInfoWidget::setPersonName(const QString &name)
{
    ClickableLabel::TextInfo text;
    text.text = name;
    text.pos = QPoint(0, 0);
    text.fontSize = 12;
    text.width = 86;
    text.height = 45;
    text.color = NameColour;
    m_pNameBtn->setText(text, ClickableLabel::NormalIcon, true, static_cast<Qt::AlignmentFlag>(int(Qt::AlignLeft | Qt::AlignVCenter)));
}

void PersonalInfoWidget::setPersonInfos(const QVector<ChangeAccountWidget::PersonInfo> &persons, int index)
{
    m_pChangeAccount->setVisible(persons.size() > 1);
    m_pChangeAccountWidget->setPersonNames(persons);
    if (index != -1 && index >= 0 && index < persons.size()) {
        emit m_pChangeAccountWidget->changePerson(persons.at(index));
        return;
    }
    const int saved = QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).value(CurrentPersonKey).toInt();
    for (const ChangeAccountWidget::PersonInfo &person : persons) {
        if (person.uid == saved) {
            emit m_pChangeAccountWidget->changePerson(person);
            return;
        }
    }
    if (!persons.isEmpty())
        emit m_pChangeAccountWidget->changePerson(persons.first());
}

void PersonalInfoWidget::onChangePerson(ChangeAccountWidget::PersonInfo oPersonInfo)
{
    if (oPersonInfo.uid == m_currentPerson.uid)
        return;
    m_currentPerson = oPersonInfo;
    m_avatarAsked.remove(m_currentPerson.uid);
    setPersonName(m_currentPerson.name);
    QSettings(totalcommon::getSavedInfoFilePath(), QSettings::IniFormat).setValue(CurrentPersonKey, m_currentPerson.uid);
    update();
    emit personChanged(m_currentPerson);
}

void PersonalInfoWidget::onOptionClik(int nWhich)
{
    switch (nWhich) {
    case 0:
        emit doUpdate();
        break;
    case 1:
        emit doSystemChecking();
        break;
    case 2:
        emit uploadPlaybacks();
        break;
    case 3:
        emit logOutToLoginForm();
        break;
    default:
        break;
    }
}

void PersonalInfoWidget::onChangeAccountClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("PersonalInfoWidget::onChangeAccountClicked"),
                                           QStringLiteral("PersonalInfoWidget::m_pChangeAccount BtnClicked ")});
    if (m_pChangeAccountWidget->isVisible()) {
        m_pChangeAccountWidget->hide();
        return;
    }
    if (m_pSettingMenu->isVisible())
        m_pSettingMenu->hide();
    m_pChangeAccountWidget->show();
    m_pChangeAccountWidget->setFocus();
}

void PersonalInfoWidget::onSettingClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("PersonalInfoWidget::onSettingClicked"),
                                           QStringLiteral("PersonalInfoWidget::m_pSettingButton BtnClicked ")});
    if (m_pSettingMenu->isVisible()) {
        m_pSettingMenu->hide();
        return;
    }
    if (m_pChangeAccountWidget->isVisible())
        m_pChangeAccountWidget->hide();
    m_pSettingMenu->show();
    m_pSettingMenu->setFocus();
    m_pSettingMenu->raise();
}

void PersonalInfoWidget::onCloudDiskClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("PersonalInfoWidget::onCloudDiskClicked"),
                                           QStringLiteral("PersonalInfoWidget::m_pCloudDiskBtn BtnClicked ")});
    emit openCloudDisk();
}

void PersonalInfoWidget::onMomentClassClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("PersonalInfoWidget::onMomentClassClicked"),
                                           QStringLiteral("PersonalInfoWidget::m_pMomentClassBtn BtnClicked ")});
    emit EnterMomentRoom();
}

void PersonalInfoWidget::setViewGeometry(int x, int y, int width, int height)
{
    m_width = width;
    m_height = height;
    resize(width, height);
    move(x, y);
    m_pSettingButton->move((this->width() - m_pSettingButton->width()) / 2, height - 80);
    m_pSettingMenu->move((this->width() - m_pSettingMenu->width()) / 2,
                         m_pSettingButton->y() - m_pSettingMenu->height() - 5);
    m_pMomentClassBtn->move((this->width() - m_pMomentClassBtn->width()) / 2, height - 170);
    update();
}

void PersonalInfoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRect(0, 0, m_width, m_height), 20, 20);

    drawRound(painter, QPixmap(QStringLiteral(":/res/default_avatar.png")));
    if (m_currentPerson.uid == -1)
        return;
    const QString file = avatarfiles::pathOf(m_currentPerson.uid);
    const QPixmap avatar(file);
    if (!avatar.isNull())
        drawRound(painter, avatar);
    else
        fetchAvatar();
}

void PersonalInfoWidget::fetchAvatar()
{
    const int uid = m_currentPerson.uid;
    if (m_currentPerson.avatar.isEmpty() || m_avatarAsked.contains(uid))
        return;
    m_avatarAsked.insert(uid);
    for (auto it = m_avatarDownloads.cbegin(); it != m_avatarDownloads.cend(); ++it) {
        if (it.value() == uid)
            return; // still under way
    }
    auto *downloader = new FileDownloader(this);
    m_avatarDownloads.insert(downloader, uid);
    connect(downloader, &FileDownloader::downloaded, this, &PersonalInfoWidget::downloaded);
    downloader->download(m_currentPerson.avatar);
}

void PersonalInfoWidget::downloaded()
{
    auto *downloader = qobject_cast<FileDownloader *>(sender());
    if (!downloader || !m_avatarDownloads.contains(downloader))
        return;
    // Saved under the person it was asked for, whoever is current now.
    const int uid = m_avatarDownloads.take(downloader);
    const bool saved = avatarfiles::save(uid, downloader->downloadedData());
    downloader->deleteLater();
    if (saved && uid == m_currentPerson.uid)
        update();
}
