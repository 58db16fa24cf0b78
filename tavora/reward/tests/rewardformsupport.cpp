/*
 * Runs one classroom for the whole test program and offers the helpers that compare what the forms
 * paint. A global environment starts the service, joins the client, and lets the application
 * mediator build the main window; the file's globals hold these for the fixture and the address
 * helpers. Start and stop follow a strict order, because the client needs the service and the mask
 * belongs to the main window. The picture helpers turn pixmaps into images of one format and
 * compare them pixel by pixel within a tolerance, building the expected avatar with the same rules
 * as the forms.
 */
#include "rewardformsupport.h"

#include "applicatinmediator.h"
#include "rewardrules.h"

#include <reward/roundpixmap.h>

#include <common/filedownloaderctrl.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/kxmaskingctrl.h>

#include <testsupport/classroomservice.h>
#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <pulsekit/facade.h>

#include <wirelink/wirelink.h>

#include <QBuffer>
#include <QJsonArray>
#include <QSignalSpy>

#include <memory>

namespace rewardtest {

namespace {

std::unique_ptr<ClassroomService> g_service;
std::unique_ptr<ApplicatinMediator> g_application;
// Not owned through a smart pointer: the link comes from roomclient::startJoined and goes back
// through roomclient::takeOff.
WireLink *g_link = nullptr;

const char *nicknameOf(const QString &userId)
{
    static const std::pair<const char *, const char *> people[] = {{"1001", "Lin Wei"},   {"1002", "Zhao Min"},
                                                                   {"2001", "Chen Yu"},   {"2002", "Wang Fang"},
                                                                   {"2003", "Li Hao"},    {"2004", "Zhou Jie"}};
    for (const auto &[id, name] : people) {
        if (userId == QLatin1String(id))
            return name;
    }
    // An id outside the table gets this name, so rankList also accepts people it does not know.
    return "Guest";
}

void startClassroom()
{
    // The service comes first: the client connects to it and avatarUrl reads it.
    g_service = std::make_unique<ClassroomService>();
    QString error;
    g_link = roomclient::startJoined(
        *g_service,
        {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca"), QStringLiteral("--serve-avatars")},
        QStringLiteral("2001"), &error);
    // A failed assertion returns from this function alone, leaving g_application null. That is why
    // stopClassroom checks its pointers and the fixture's SetUp checks the link and window again.
    ASSERT_TRUE(g_link) << error.toStdString();
    Mirrow::getInstance()->m_pJoinRoomInfo->avatar_url = avatarUrl(QStringLiteral("2001"));

    // As start-up and the login make it: the application mediator builds the main window.
    g_application = std::make_unique<ApplicatinMediator>();
    // The mediator must be registered before the notification is sent, or nobody would build the
    // main window on it.
    Facade::getInstance()->registerMediator(g_application.get());
    Facade::getInstance()->sendNotification(QStringLiteral("login_success"), nullptr);
    ASSERT_NE(DataSingleton::Instance()->m_pTopWidget, nullptr) << "the main window";
    ASSERT_NE(KXMaskingCtrl::getInstance(DataSingleton::Instance()->m_pTopWidget), nullptr);
}

void stopClassroom()
{
    // The name is read from the mediator, so it has to leave the facade before it is destroyed.
    if (g_application)
        Facade::getInstance()->removeMediator(g_application->getMediatorName());
    g_application.reset();
    // The mask goes before the main window that its widget belongs to.
    KXMaskingCtrl::deleteInstance();
    delete DataSingleton::Instance()->m_pTopWidget;
    DataSingleton::Instance()->m_pTopWidget = nullptr;
    // The condition never holds, so this simply lets events run for 50 ms.
    testsupport::waitUntil([] { return false; }, 50); // deferred deletions
    // Taking the link off needs the service, which is therefore destroyed last.
    if (g_link)
        roomclient::takeOff(g_link, *g_service);
    g_link = nullptr;
    g_service.reset();
}

class ClassroomEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { startClassroom(); }
    void TearDown() override { stopClassroom(); }
};

// The variable exists for its initialiser, which registers the environment before main runs.
// GoogleTest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new ClassroomEnvironment);

} // namespace

void ClassroomWindowTest::SetUp()
{
    // Stops each test early when the classroom did not start, before the mask is used.
    ASSERT_TRUE(g_link && mainWindow());
    setRole(Mirrow::ClientStudent);
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
    mask()->hideMasking(nullptr);
}

void ClassroomWindowTest::TearDown()
{
    // Whatever a test left over the mask goes with the next deferred deletions.
    for (QObject *child : maskWidget()->children()) {
        // The list can also hold children that are not widgets, and those stay. deleteLater leaves
        // the list unchanged while the loop walks it, which a direct delete would not.
        if (child->isWidgetType())
            child->deleteLater();
    }
    testsupport::waitUntil([] { return false; }, 20);
    mask()->hideMasking(nullptr);
    setRole(Mirrow::ClientStudent);
}

ClassroomService &ClassroomWindowTest::service() { return *g_service; }
WireLink *ClassroomWindowTest::link() { return g_link; }
QWidget *ClassroomWindowTest::mainWindow() { return DataSingleton::Instance()->m_pTopWidget; }
KXMaskingCtrl *ClassroomWindowTest::mask() { return KXMaskingCtrl::getInstance(mainWindow()); }
QWidget *ClassroomWindowTest::maskWidget() { return mask()->getMaskWidget(); }
bool ClassroomWindowTest::maskShown() { return maskWidget()->isVisible(); }

void ClassroomWindowTest::setRole(Mirrow::ClientType role)
{
    Mirrow::getInstance()->m_pJoinRoomInfo->user_type = role;
}

QString avatarUrl(const QString &userId)
{
    // The id becomes the file name: "2001" gives the path /avatar/2001.png on the running service,
    // so this needs startClassroom to have run.
    return g_service->httpsUrl(QStringLiteral("/avatar/%1.png").arg(userId));
}

QString missingAvatarUrl()
{
    return g_service->httpsUrl(QStringLiteral("/avatar/nobody-here.png"));
}

QPixmap fetchPicture(const QString &url)
{
    FileDownloaderCtrl downloader;
    // Both connections are made before the download starts, so no result can be missed.
    QSignalSpy finished(&downloader, &FileDownloaderCtrl::downloadedFinished);
    QObject::connect(&downloader, &FileDownloaderCtrl::downloadFailed,
                     [url](QVariant, QString error) { ADD_FAILURE() << url.toStdString() << ": " << error.toStdString(); });
    downloader.download(url, 1);
    // A failed download is recorded as a test failure but does not end the wait; a null picture is
    // returned after 10 seconds.
    if (!testsupport::waitUntil([&] { return !finished.isEmpty(); }, 10000))
        return {};
    QPixmap picture;
    // The signal's second argument carries the bytes. Bytes that are no picture leave the pixmap
    // null.
    picture.loadFromData(finished.first().at(1).toByteArray());
    return picture;
}

query_user_info rankedUser(const QString &userId, const QString &nickname, int count, const QString &avatar)
{
    query_user_info user;
    user.user_id = userId;
    user.nickname = nickname;
    user.count = count;
    user.avatar_url = avatar;
    return user;
}

reward_query_res rankList(std::initializer_list<std::pair<const char *, int>> entries, int ownRank, int ownCount)
{
    reward_query_res list;
    list.user_rank = ownRank;
    list.user_count = ownCount;
    for (const auto &[id, count] : entries) {
        const QString userId = QString::fromLatin1(id);
        list.user_list.append(rankedUser(userId, QString::fromLatin1(nicknameOf(userId)), count, avatarUrl(userId)));
    }
    return list;
}

vote_rank_item votedUser(const QString &userId, const QString &nickname, int rank, const QString &avatar)
{
    vote_rank_item item;
    item.user_id = userId;
    item.nickname = nickname;
    item.rank = rank;
    item.avatar_url = avatar;
    return item;
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    // Every channel must agree on its own, alpha included: with tolerance 2, reds of 200 and 202
    // match, 200 and 203 do not.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

QImage imageOf(const QPixmap &picture)
{
    // One common format lets whole images be compared for equality, whatever format the pixmaps
    // came in.
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

QByteArray pngOf(const QColor &color, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

ClickableLabel *labelAt(QWidget *form, QPoint pos, QSize size)
{
    for (auto *label : form->findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->pos() == pos && label->size() == size)
            return label;
    }
    return nullptr;
}

QImage slotImage(ClickableLabel *label)
{
    // A null label gives a null image, so the result of slotLabel can be passed in unchecked.
    QPixmap *icon = label ? label->getIcon(ClickableLabel::NormalIcon) : nullptr;
    return icon ? imageOf(*icon) : QImage();
}

bool showsPicture(const QImage &slot, const QString &path, int rows)
{
    const QImage picture = imageOf(QPixmap(path));
    // Without this check a picture that failed to load would have no pixels to differ and would
    // pass.
    if (slot.isNull() || picture.isNull())
        return false;
    for (int y = 0; y < rows && y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The shift by 14 matches the place where addSlotLabel draws the background.
            if (!near(slot.pixelColor(14 + x, y), picture.pixelColor(x, y), 2))
                return false;
        }
    }
    return true;
}

bool showsAvatar(const QImage &slot, int slotIndex, bool sharesFirst, const QPixmap &avatar)
{
    const int radius = rewardrules::avatarRadius(slotIndex, sharesFirst);
    const QPoint at = rewardrules::avatarOffset(slotIndex, sharesFirst);
    const std::unique_ptr<QPixmap> round(getRoundPixmap(radius, avatar));
    const QImage expected = imageOf(*round);
    int compared = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
            // Distances are taken from pixel centres, and the outer two pixels are left out
            // because the circle's edge is blended. With radius 20, in row 19, x = 1 lies 18.5
            // away across and is skipped, while x = 2 at 17.5 is compared.
            if (dx * dx + dy * dy > (radius - 2) * (radius - 2))
                continue;
            if (!near(slot.pixelColor(at.x() + x, at.y() + y), expected.pixelColor(x, y), 3))
                return false;
            ++compared;
        }
    }
    // Demands a real number of compared pixels: a radius of 0 gives a null picture, compares
    // nothing and must not count as a match.
    return compared > 100;
}

} // namespace rewardtest
