#include <testsupport/roomclient.h>

#include <testsupport/classroomservice.h>
#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

#include <gtest/gtest.h>

namespace roomclient {

WireLink *pointAt(const ClassroomService &service)
{
    WireLink *link = WireLink::getInstance();
    link->setIps({QStringLiteral("127.0.0.1")});
    link->setPort(service.messagePort());
    link->setCurrentIpIndex(0);
    return link;
}

void fillTeacherRecord(JoinRoomInfo *info)
{
    info->nickname = QStringLiteral("Lin Wei");
    info->user_id = QStringLiteral("1001");
    info->avatar_url = QStringLiteral("https://cdn.classroom.local/avatar/1001.png");
    info->user_type = 3;
    info->room_index = 2;
    info->timestamp = 1765000000123;
    info->app_id = QStringLiteral("app-tavora");
    info->sign = QStringLiteral("sig-5f2a");
    info->live_id = QStringLiteral("live-20481");
}

void takeOff(WireLink *link, ClassroomService &service)
{
    link->setLeaveRoom(true);
    service.stop();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !link->isConnectWithLiveServer(); }, 5000));
    // What the old connection still had queued for this thread arrives now, to nobody.
    testsupport::waitUntil([] { return false; }, 50);
    link->setKickedByServer(false);
    *Mirrow::getInstance()->m_pJoinRoomInfo = JoinRoomInfo();
}

} // namespace roomclient
