// The client's shared live-class state.
#include <corekit/datasingleton.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSettings>

#include <mutex>

// Holds the state of the current class in one object: status values, times, layout rectangles,
// user lists and the user who holds the grant. Most accessors only read or write a member
// directly; just the creation of the object is synchronised between threads. Some answers are not
// stored here: the user's role is read from Mirrow, the CDN domains from CoreKit's settings by
// region, and the screens from Qt. The first-start flag is read from the ini file once, kept in
// memory and written back when it changes.
DataSingleton *DataSingleton::m_pInstance = nullptr;

namespace {

// The user's region. There is no registry of geographical locations on Linux: the system
// locale (LC_ALL, LC_NUMERIC or LANG) names the country. Asked on every call, nothing cached.
QLocale::Country getSystemCountry()
{
    return QLocale::system().country();
}

// Of the two keys, the one of the user's own region unless the other region is asked for.
QString regionDomain(bool other, const QString &chinaKey, const QString &internationalKey)
{
    const bool inChina = getSystemCountry() == QLocale::China;
    // The key for China is chosen when exactly one of the two flags is true. A user in China with
    // other=false gets chinaKey and with other=true internationalKey; a user elsewhere gets
    // internationalKey with other=false and chinaKey with other=true.
    const QString &key = (inChina != other) ? chinaKey : internationalKey;
    // A key missing from the settings gives an empty string, so callers must be ready for an empty
    // domain.
    return CoreKit::Instance()->globalSettings()->value(key).toString();
}

int currentUserType()
{
    // Read afresh on each call, so a changed role shows at once. The join-room info is
    // dereferenced without a check and must exist before a role is asked for.
    return Mirrow::getInstance()->m_pJoinRoomInfo->user_type;
}

} // namespace

DataSingleton *DataSingleton::Instance()
{
    static std::once_flag created;
    // Threads that arrive during the first call wait here until the object is complete, so the
    // pointer returned below is set for all of them.
    std::call_once(created, [] { m_pInstance = new DataSingleton; });
    return m_pInstance;
}

DataSingleton::DataSingleton() = default;

GlobalEnum::ClassType DataSingleton::getClassType() const { return m_classType; }
void DataSingleton::setClassType(GlobalEnum::ClassType classType) { m_classType = classType; }
GlobalEnum::LiveStatus DataSingleton::getLiveStatus() const { return m_liveStatus; }
void DataSingleton::setLiveStatus(GlobalEnum::LiveStatus status) { m_liveStatus = status; }
DataSingleton::BoardStatus DataSingleton::getBoardStatus() const { return m_boardStatus; }
void DataSingleton::setBoardStatus(const BoardStatus &status) { m_boardStatus = status; }
GlobalEnum::ClassRecordingMode DataSingleton::getClassRecordingMode() const { return m_recordingMode; }
void DataSingleton::setClassRecordingMode(const GlobalEnum::ClassRecordingMode &mode) { m_recordingMode = mode; }
GlobalEnum::Partner DataSingleton::getPartner() const { return m_partner; }
void DataSingleton::setPartner(GlobalEnum::Partner partner) { m_partner = partner; }
int DataSingleton::clientType() const { return m_clientType; }
void DataSingleton::setClientType(int clientType) { m_clientType = clientType; }
GlobalEnum::startType DataSingleton::getAppStartType() const { return m_startType; }
void DataSingleton::setAppStartType(GlobalEnum::startType type) { m_startType = type; }

qint64 DataSingleton::getStartTime() const { return m_startTime; }
void DataSingleton::setStartTime(const qint64 &msecs) { m_startTime = msecs; }
qint64 DataSingleton::getEndTime() const { return m_endTime; }
void DataSingleton::setEndTime(const qint64 &msecs) { m_endTime = msecs; }
qint64 DataSingleton::getDiffTimeWithMSNServer() const { return m_diffTimeWithServer; }
void DataSingleton::setDiffTimeWithMSNServer(qint64 msecs) { m_diffTimeWithServer = msecs; }

int DataSingleton::getCurUserCount() const { return m_curUserCount; }
void DataSingleton::setCurUserCount(int count) { m_curUserCount = count; }
qint64 DataSingleton::getOnLineUserCount() const { return m_onlineUserCount; }
void DataSingleton::setOnLineUserCount(qint64 count) { m_onlineUserCount = count; }
bool DataSingleton::getForbidChat() const { return m_forbidChat; }
void DataSingleton::setForbidChat(bool forbidden) { m_forbidChat = forbidden; }
bool DataSingleton::getForbidRoomChat() const { return m_forbidRoomChat; }
void DataSingleton::setForbidRoomChat(bool forbidden) { m_forbidRoomChat = forbidden; }

QPoint DataSingleton::getPptPosition() const { return m_pptPosition; }
void DataSingleton::setPptPosition(const QPoint &position) { m_pptPosition = position; }
QSize DataSingleton::getPptSize() const { return m_pptSize; }
void DataSingleton::setPptSize(const QSize &size) { m_pptSize = size; }

QRect DataSingleton::getPPTRect() const
{
    // Built from the position and the size, which are set separately, so a caller changing both
    // should set both before reading this. Position (100, 50) with size 800x600 gives a QRect
    // whose right() is 899 and bottom() is 649, since QRect counts the last pixel as inside.
    return QRect(m_pptPosition.x(), m_pptPosition.y(), m_pptSize.width(), m_pptSize.height());
}

QRect DataSingleton::getClassTitleRect() const { return m_classTitleRect; }
void DataSingleton::setClassTitleRect(QRect rect) { m_classTitleRect = rect; }
QRect DataSingleton::getRectScreenRecording() const { return m_screenRecordingRect; }
void DataSingleton::setRectScreenRecording(const QRect &rect) { m_screenRecordingRect = rect; }
QSizeF DataSingleton::getSmallVideoSize() const { return m_smallVideoSize; }
void DataSingleton::setSmallVideoSize(QSizeF size) { m_smallVideoSize = size; }
QSizeF DataSingleton::getBigVideoSize() const { return m_bigVideoSize; }
void DataSingleton::setBigVideoSize(QSizeF size) { m_bigVideoSize = size; }

QString DataSingleton::getLocalIp() const { return m_localIp; }
void DataSingleton::setLocalIp(QString ip) { m_localIp = ip; }
QString DataSingleton::getDefaultFontFamily() const { return m_defaultFontFamily; }
void DataSingleton::setDefaultFontFamily(QString family) { m_defaultFontFamily = family; }
QString DataSingleton::getAwakeFromWebUrl() const { return m_awakeFromWebUrl; }
void DataSingleton::setAwakeFromWebUrl(QString url) { m_awakeFromWebUrl = url; }
QString DataSingleton::getClassBeginPage() const { return m_classBeginPage; }
void DataSingleton::setClassBeginPage(QString page) { m_classBeginPage = page; }
QString DataSingleton::getClassOverPage() const { return m_classOverPage; }
void DataSingleton::setClassOverPage(QString page) { m_classOverPage = page; }
QMap<QString, QString> DataSingleton::getPptNameInfo() const { return m_pptNames; }
void DataSingleton::setPptNameInfo(const QMap<QString, QString> &names) { m_pptNames = names; }
// Returns a reference to the stored list, not a copy: a later setStuRankInfo() changes what the
// holder of the reference sees, and iterators into the list do not survive it.
const QVector<query_user_info> &DataSingleton::getStuRankInfo() const { return m_stuRanks; }
// The parameter is a non-const reference, but the caller's list is only copied, not changed.
void DataSingleton::setStuRankInfo(QVector<query_user_info> &ranks) { m_stuRanks = ranks; }
bool DataSingleton::getPPtAreaCanClick() const { return m_pptAreaCanClick; }
void DataSingleton::setPPtAreaCanClick(bool canClick) { m_pptAreaCanClick = canClick; }
bool DataSingleton::getPPtPageStepChangeByBtnClicked() const { return m_pptPageStepByButton; }
void DataSingleton::setPPtPageStepChangeByBtnClicked(bool byButton) { m_pptPageStepByButton = byButton; }

QString DataSingleton::getGrantUser() const { return m_grantUser; }
// One user holds the grant at a time: a new id replaces the old one, and an empty id has the same
// effect as removeGrantUser().
void DataSingleton::setGrantUser(QString userId) { m_grantUser = userId; }
bool DataSingleton::hasGrantUser() const { return !m_grantUser.isEmpty(); }

bool DataSingleton::isGrantUser(QString userId) const
{
    // A missing id must not pass an access check just because nobody holds the grant.
    return !userId.isEmpty() && userId == m_grantUser;
}

void DataSingleton::removeGrantUser() { m_grantUser.clear(); }

DataSingleton::GrantType DataSingleton::getGrantType(QString userId) const
{
    // Tested before the comparison, because an empty userId would otherwise equal the empty holder
    // and come back as GrantThisUser. With "42" as holder, "42" gives GrantThisUser, and "7" or an
    // empty id gives GrantOtherUser.
    if (m_grantUser.isEmpty())
        return GrantNobody;
    return m_grantUser == userId ? GrantThisUser : GrantOtherUser;
}

// The caller gets a copy, so inserting into the returned set does not forbid anyone; changes go
// through the add, remove and set methods.
QSet<QString> DataSingleton::getForbidChatSet() const { return m_forbidChatUsers; }
void DataSingleton::setForbidChatSet(QSet<QString> userIds) { m_forbidChatUsers = userIds; }
// A set keeps an id once: adding it twice still needs only one removal, and removing an id that is
// not there does nothing.
void DataSingleton::addForbidChatItem(QString userId) { m_forbidChatUsers.insert(userId); }
void DataSingleton::removeForbidChatItem(QString userId) { m_forbidChatUsers.remove(userId); }
void DataSingleton::removeAllForbidChatSet() { m_forbidChatUsers.clear(); }

QSet<QString> DataSingleton::getShieldToSpeakSet() const { return m_shieldSpeakers; }
void DataSingleton::setShieldToSpeakSet(QSet<QString> userIds) { m_shieldSpeakers = userIds; }
void DataSingleton::addShieldToSpeakItem(QString userId) { m_shieldSpeakers.insert(userId); }
void DataSingleton::removeShieldToSpeakItem(QString userId) { m_shieldSpeakers.remove(userId); }
void DataSingleton::removeAllShieldSpeakerSet() { m_shieldSpeakers.clear(); }

// This map is separate from the id set of getForbidChatSet(); changing one does not update the
// other, so code that uses both must change both.
QMap<QString, forbidListItem> DataSingleton::getForbidChatMap() const { return m_forbidChatItems; }
void DataSingleton::setForbidChatMap(QMap<QString, forbidListItem> items) { m_forbidChatItems = items; }
// An item already stored under the key is replaced.
void DataSingleton::addForbidChatMapItem(QString key, forbidListItem item) { m_forbidChatItems.insert(key, item); }
void DataSingleton::removeForbidChatMapItem(QString key) { m_forbidChatItems.remove(key); }
void DataSingleton::removeAllForbidChatMap() { m_forbidChatItems.clear(); }

QStringList DataSingleton::getStageStu() const { return m_stageStudents; }
// Appends without looking for the id first, so the list keeps the order of arrival and may hold an
// id twice.
void DataSingleton::appendStageStu(QString userId) { m_stageStudents.append(userId); }
// Removes every occurrence, so one call takes a student off the stage even after repeated appends.
void DataSingleton::removeStageStu(QString userId) { m_stageStudents.removeAll(userId); }
void DataSingleton::clearStageStu() { m_stageStudents.clear(); }

bool DataSingleton::hasStageStu(QString userId) const
{
    return m_stageStudents.contains(userId, Qt::CaseSensitive);
}

DataSingleton::StageOper DataSingleton::getStuStageOper(QString userId) const
{
    // An empty stage has its own answer, so callers can tell it from a stage taken by others. With
    // only "7" on stage, "7" gives StageThisUser and "9" gives StageOthersOnly.
    if (m_stageStudents.isEmpty())
        return StageNobody;
    return hasStageStu(userId) ? StageThisUser : StageOthersOnly;
}

// Hands out the member itself, so callers change the shared status in place through the reference;
// there is no setter.
FunctionModuleStatus &DataSingleton::getFuncModulesStatus() { return m_funcModulesStatus; }

// The role checks compare the same number with 3, 2 and 1, so at most one holds for a given value;
// with another value, such as 0, all three are false.
bool DataSingleton::isTeacher() const { return currentUserType() == 3; }
bool DataSingleton::isAssistant() const { return currentUserType() == 2; }
bool DataSingleton::isStudent() const { return currentUserType() == 1; }

QScreen *DataSingleton::getPrimaryScreen() const
{
    return QGuiApplication::primaryScreen();
}

QScreen *DataSingleton::getSecondScreen() const
{
    QScreen *primary = QGuiApplication::primaryScreen();
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Takes the first screen in Qt's list that is not the primary one: with A (primary), B and C
    // it returns B. With a single screen the loop finds nothing and the result is null, which
    // callers must check. The screens belong to Qt and must not be deleted.
    for (QScreen *screen : screens) {
        if (screen != primary)
            return screen;
    }
    return nullptr;
}

QString DataSingleton::getPptDomain(bool other) const
{
    return regionDomain(other, QStringLiteral("/cdn/ppt_cn"), QStringLiteral("/cdn/ppt_int"));
}

QString DataSingleton::getVideoDomain(bool other) const
{
    return regionDomain(other, QStringLiteral("/cdn/video_cn"), QStringLiteral("/cdn/video_int"));
}

bool DataSingleton::isFirstTimeOpenApp()
{
    // A null pointer means the flag has not been read yet, which a plain bool could not tell from
    // false; the file is read only in that state.
    if (!m_firstTimeOpenApp) {
        QSettings ini(iniFilePath(), QSettings::IniFormat);
        ini.beginGroup(IniKey::AppInfoGroup);
        bool isInt = false;
        // A missing entry or one that is not a number leaves isInt false, so the flag becomes
        // false; only a stored 1 makes it true.
        const int value = ini.value(IniKey::FirstTimeOpenApp).toInt(&isInt);
        m_firstTimeOpenApp = std::make_unique<bool>(isInt && value == 1);
    }
    return *m_firstTimeOpenApp;
}

void DataSingleton::setFirstTimeOpenApp(bool value)
{
    // Has no effect until isFirstTimeOpenApp() has loaded the flag, so that call must come first.
    // An unchanged value is not written again.
    if (!m_firstTimeOpenApp || *m_firstTimeOpenApp == value)
        return;
    *m_firstTimeOpenApp = value;
    // The local object writes its pending change to the file when it is destroyed at the end of
    // the method.
    QSettings ini(iniFilePath(), QSettings::IniFormat);
    ini.beginGroup(IniKey::AppInfoGroup);
    ini.setValue(IniKey::FirstTimeOpenApp, value ? 1 : 0);
}

void DataSingleton::setAppPath(QString path)
{
    // Takes effect at once for the ini path here, because iniFilePath() builds it anew on each
    // call.
    totalcommon::setApplicationFolder(path);
}

QString DataSingleton::getRealAppPath()
{
    // The writable application folder, where the ini file lives for every process.
    return totalcommon::applicationFolder();
}

QString DataSingleton::iniFilePath()
{
    return getRealAppPath() + QLatin1Char('/') + FileName::Ini;
}
