// What the reward forms' tests share: the classroom service with its people's pictures on its HTTPS
// side, this process's client joined as a student, the program's main window with its screen mask,
// rank lists as the server gives them, and the pictures the service serves.
#pragma once

#include <wirelink/query_user_info.h>
#include <wirelink/reward_query_res.h>
#include <wirelink/vote_rank_item.h>

#include <mirrow/mirrow.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <initializer_list>

class ClassroomService;
class ClickableLabel;
class KXMaskingCtrl;
class WireLink;

namespace rewardtest {

// Before the program's first test (a global environment, once for every suite: the application
// folder's CA list is read once a process, so one service serves them all): the service started
// with "--serve-avatars", its CA in the application folder's "ca", the client joined as the
// student "2001" (Chen Yu), the application mediator on the facade and the main window made as a
// login makes it; all of it goes after the last test. Each test starts as that student in class
// type 1, with the mask hidden.
class ClassroomWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static ClassroomService &service();
    static WireLink *link();
    static QWidget *mainWindow();
    static KXMaskingCtrl *mask();
    static QWidget *maskWidget();
    static bool maskShown();

    // The signed-in user's type for this test (the own id, name and avatar stay the student's).
    static void setRole(Mirrow::ClientType role);
};

// The service's address of a room member's picture, and one that the service answers with 404.
QString avatarUrl(const QString &userId);
QString missingAvatarUrl();
// The picture behind an address, fetched as the forms fetch them (verified TLS).
QPixmap fetchPicture(const QString &url);

// A user of a rank list (the server's rank 0: the forms compute their own).
query_user_info rankedUser(const QString &userId, const QString &nickname, int count, const QString &avatar = QString());
// A list of the room's people by id and count, with their pictures on the service.
reward_query_res rankList(std::initializer_list<std::pair<const char *, int>> entries, int ownRank = 65535,
                          int ownCount = 0);
vote_rank_item votedUser(const QString &userId, const QString &nickname, int rank, const QString &avatar = QString());

// Pixels: whether a colour is within a few steps of another, and the image of a widget's picture.
bool near(const QColor &a, const QColor &b, int tolerance = 12);
QImage imageOf(const QPixmap &picture);
// A PNG of one colour.
QByteArray pngOf(const QColor &color, QSize size = QSize(40, 30));

// The podiums' slots. The form's direct child picture label of that place and size (slots 85 x 200,
// badges 60 x 20), or null; the picture it shows.
ClickableLabel *labelAt(QWidget *form, QPoint pos, QSize size = QSize(85, 200));
QImage slotImage(ClickableLabel *label);
// Whether a slot's picture shows the picture at the path, drawn at (14, 0), on its rows from the top
// to `rows` (the avatar and the name stand lower).
bool showsPicture(const QImage &slot, const QString &path, int rows);
// Whether it shows the round avatar of the picture by the slot's size and place, inside its circle.
bool showsAvatar(const QImage &slot, int slotIndex, bool sharesFirst, const QPixmap &avatar);

} // namespace rewardtest
