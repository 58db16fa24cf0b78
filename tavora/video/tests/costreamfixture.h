// The open class's co-streaming in tests: a classroom service of the test's own playing the room,
// its stage and its students, the process's WireLink joined as the teacher (or the assistant),
// the real facade with the video feature's mediator, which makes the open-class mediator on
// "get_class_info", and that mediator's RTC partner in the service's RTC room.
#pragma once

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <pulsekit/mediator.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class OpenClassVideoViewStudent;
class VideoMediator;
class VideoMediatorOpenClass;
class WireLink;

namespace costream {

// The notifications the open-class mediator sends, noted as "name" or "name:body" in the order
// they come: the tab and the begin state as their int or bool, the student window's change as
// "<user id>,true|false", a module view as its module id (an added one that is placed without a
// layout with ",no-layout"), a hands-up page as "<user id>" entries
// with "+on" and "+grey" for its marks. The pages themselves are kept too.
class SentNotes : public Mediator
{
public:
    SentNotes();
    ~SentNotes() override;
    void handleNotification(INotification *notification) override;

    // The entries from index `from` on.
    QStringList since(int from) const { return seen.mid(from); }

    QStringList seen;
    QList<PublicClassQueryHandsUpUserList> pages;
    std::function<void(const QString &entry)> whenSeen;
};

class CoStreamTest : public ::testing::Test
{
protected:
    // The member the client joins as: "1001" the teacher or "1002" the assistant.
    explicit CoStreamTest(QString userId = QStringLiteral("1001"));

    void SetUp() override;
    void TearDown() override;

    // One control request of the service that must succeed.
    QJsonObject control(const QString &cmd, QJsonObject args = {});
    // "enter_liveroom" to the feature's mediators (the teacher's windows come with it).
    void enterRoom();
    // "lian_mai_btn_clicked" with 1 (begin) or 0 (end), as the co-streaming button sends it.
    void clickCoStreaming(bool begin);
    // Begins co-streaming and waits until the partner is a broadcaster in the lesson's channel
    // and the first hands-up page came.
    bool beginAndJoin();
    // A student raises a hand at the service. With a video or an audio (as "stage_hand" takes
    // them) it joins the channel and goes up by itself once picked; without, it waits for
    // "stage_up" and stays out of the channel.
    void raiseHand(const QString &userId, const QString &video = QString(), const QString &audio = QString());
    // Waits until a hands-up page (noted after index `from`) lists the user; its entry's note.
    QString listedAs(const QString &userId, int from = 0, int timeoutMs = 15000);
    // "public_class_pick_hands_up_user_to_stage" with the student's entry, as the list sends it.
    void pick(const QString &userId);
    // Picks a student who raised a hand with media and waits until it is a broadcaster whose
    // stage-up reached the client.
    bool pickAndWaitOnStage(const QString &userId, const QString &video = QStringLiteral("#00ff00"),
                            const QString &audio = QStringLiteral("silence"));
    // The bodies (the request's one member) of the client's requests of this type from `since` on.
    QList<QJsonObject> requests(int msgType, int since);
    // The same once there are `count` of them (fewer when the time ran out).
    QList<QJsonObject> waitRequests(int msgType, int count, int since, int timeoutMs = 10000);
    // The user ids of the let-down requests from `since` on.
    QStringList letDowns(int since);
    // The role of a member of the lesson's channel at the service (1 broadcaster, 2 audience; 0 none).
    int rtcRole(uint uid);
    // Whatever the service sent before has been handled once this returns.
    void drain();
    QString channel() const;
    OpenClassVideoViewStudent *studentView() const;
    static QString nickname(const QString &userId);

    ClassroomService service;
    WireLink *link = nullptr;
    VideoMediator *videoMediator = nullptr;   // registered while the test runs
    VideoMediatorOpenClass *mediator = nullptr; // the open-class mediator it made
    std::unique_ptr<QWidget> top;             // the top widget of the dialogs and the second camera
    std::unique_ptr<SentNotes> notes;

private:
    QString m_userId;
};

} // namespace costream
