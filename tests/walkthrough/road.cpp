// The road's steps: what the person does, and what the person sees then.
#include "walkthrough.h"

#include "eyes.h"
#include "roadstack.h"

#include "avideowidget.h"
#include "clabel.h"
#include "cvideorecording.h"
#include "ovsixvideoview.h"

#include <common/kxlineedit.h>

#include <corekit/clickablelabel.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWebEnginePage>

namespace {

// The schedule page's "enter" buttons.
const QColor EnterOrange(0xff, 0x8a, 0x1f);
// What the teacher writes to the class, and a student back.
const QString TeachersMessage = QStringLiteral("Good morning, class!");
const QString StudentsMessage = QStringLiteral("Good morning, teacher!");

// The chat list's row whose bubble shows the text (the bubble paints its text itself).
QWidget *chatRowSaying(const QString &said)
{
    return eyes::firstShown("MessageRender", [&](QWidget *row) {
        for (CLabel *bubble : row->findChildren<CLabel *>()) {
            if (bubble->isVisible() && bubble->text().contains(said))
                return true;
        }
        return false;
    });
}

QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

void Walkthrough::logInWithThePrintedAccount()
{
    QPointer<QWidget> dialog;
    ASSERT_TRUE(eyes::waitFor([&] { return (dialog = eyes::firstShown("KXPasswordLoginDialog")) != nullptr; }, 60000))
        << "no login dialog showed";
    picture(QStringLiteral("dialog"));

    // The account ./scripts/run prints: its phone number and password, typed into their fields.
    const QJsonObject &info = walkthrough::setting().classInfo;
    const QString mobile = text(info.value(QStringLiteral("teacher")).toObject(), "mobile");
    const QString password = text(info, "password");
    auto fieldOf = [dialog](const char *name) {
        auto *frame = dialog->findChild<KXLineEdit *>(QLatin1String(name));
        return frame ? frame->findChild<QLineEdit *>() : nullptr;
    };
    QLineEdit *account = fieldOf("account");
    QLineEdit *secret = fieldOf("password");
    ASSERT_TRUE(account && secret) << "the dialog has no account or password field";
    eyes::click(account);
    eyes::type(account, mobile);
    eyes::click(secret);
    eyes::type(secret, password);
    EXPECT_EQ(account->text(), mobile);
    EXPECT_EQ(secret->text(), password);
    picture(QStringLiteral("typed"));

    auto *login = dialog->findChild<ClickableLabel *>(QStringLiteral("login"));
    ASSERT_NE(login, nullptr);
    eyes::click(login);

    seeTheScheduleListTheLessons();
    EXPECT_TRUE(noticed(QStringLiteral("login_success")));
    EXPECT_FALSE(dialog && dialog->isVisible()) << "the login dialog stays";
}

void Walkthrough::seeTheScheduleListTheLessons()
{
    // The landing screen: the schedule page lists the teacher's lessons with their "enter" buttons.
    const QJsonArray lessons = walkthrough::setting().classInfo.value(QStringLiteral("lessons")).toArray();
    const QStringList names{text(lessons.at(0).toObject(), "course_name"), text(lessons.at(1).toObject(), "course_name")};
    const bool listed = eyes::waitFor(
        [&] {
            QWebEnginePage *schedule = eyes::page(QStringLiteral("/pages/schedule"));
            const QString body = eyes::evaluate(schedule, QStringLiteral("document.body ? document.body.innerText : ''"), 2000).toString();
            return body.contains(names[0]) && body.contains(names[1]);
        },
        60000);
    ASSERT_TRUE(listed) << "the schedule page does not list " << names.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(eyes::waitFor(
        [&] {
            QWidget *page = eyes::firstShown("ScheduleWidget");
            return page && eyes::shareNear(eyes::screen(page), EnterOrange, 12) > 0.002;
        },
        30000))
        << "the schedule's enter buttons are not on the screen";
}

void Walkthrough::enterTheLessonFromTheSchedule()
{
    QWebEnginePage *schedule = eyes::page(QStringLiteral("/pages/schedule"));
    QWidget *scheduleView = eyes::firstShown("KxWebEngineView", [](QWidget *view) {
        return view->parentWidget() && view->parentWidget()->inherits("ScheduleWidget");
    });
    ASSERT_TRUE(schedule && scheduleView) << "no schedule page on the landing screen";
    // The lesson's own "enter" button, found in the page by script and clicked where it is.
    const QString liveId = text(lesson(), "live_id");
    const int index = eyes::evaluate(schedule, QStringLiteral(
        "Array.prototype.findIndex.call(document.querySelectorAll('li'), function (li) {"
        " return li.textContent.indexOf('%1') >= 0; })").arg(liveId)).toInt(-1);
    ASSERT_GE(index, 0) << "the schedule lists no " << liveId.toStdString();
    const QRect button = eyes::elementRect(schedule, QStringLiteral("li:nth-of-type(%1) button.enter").arg(index + 1));
    ASSERT_FALSE(button.isEmpty()) << "the lesson has no enter button";
    eyes::click(scheduleView, button.center());
    if (isOpenClass()) {
        // The open class asks its teacher first how the class is recorded.
        ASSERT_TRUE(eyes::waitFor([] { return eyes::firstShown("CClassModeSelectDialog") != nullptr; }, 30000))
            << "no class-mode choice after enter";
        return;
    }
    // The classroom: the main window turns into the lesson's.
    ASSERT_TRUE(eyes::waitFor([&] { return noticed(QStringLiteral("enter_liveroom")); }, 30000))
        << "the classroom was not entered";
}

void Walkthrough::chooseTheCoursewareClassMode()
{
    // The dialog deletes itself once closed.
    QPointer<QWidget> dialog = eyes::firstShown("CClassModeSelectDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(eyes::waitFor([&] { return eyes::painted(dialog); })) << "the choice is not on the screen";
    picture(QStringLiteral("choice"));
    // The two pictures side by side, the courseware screen on the left; "confirm" below them.
    ClickableLabel *courseware = nullptr;
    ClickableLabel *confirm = nullptr;
    for (ClickableLabel *label : dialog->findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->height() > 60 && label->x() < dialog->width() / 2)
            courseware = label;
        else if (label->height() <= 60 && label->y() > dialog->height() / 2)
            confirm = label;
    }
    ASSERT_TRUE(courseware && confirm) << "the choice has no courseware picture or confirm button";
    eyes::click(courseware);
    eyes::click(confirm);
    EXPECT_TRUE(eyes::waitFor([&] { return !dialog || !dialog->isVisible(); })) << "the choice stays";
    // The classroom: the main window turns into the lesson's.
    ASSERT_TRUE(eyes::waitFor([&] { return noticed(QStringLiteral("enter_liveroom")); }, 30000))
        << "the classroom was not entered";
}

void Walkthrough::seeTheLessonsFirstSlide()
{
    // The courseware area shows the lesson's courseware on its first page, the class-begin bar over it.
    const QJsonObject current = room().value(QStringLiteral("current_ppt")).toObject();
    m_pptId = text(current, "current_id");
    ASSERT_FALSE(m_pptId.isEmpty()) << "the lesson has no courseware";
    m_page = 1;
    expectTheSlideShows(m_pptId, m_page);
    EXPECT_TRUE(eyes::waitFor([] { return eyes::painted(eyes::firstShown("CClassBegin")); }))
        << "no class-begin bar on the screen";
}

void Walkthrough::beginTheClass()
{
    QWidget *bar = eyes::firstShown("CClassBegin");
    ASSERT_NE(bar, nullptr) << "no class-begin bar";
    ClickableLabel *begin = eyes::captioned(bar, QStringLiteral("Begin"));
    ASSERT_NE(begin, nullptr) << "the class-begin bar has no Begin button";
    EXPECT_TRUE(eyes::waitFor([&] { return begin->isEnabled(); }, 30000)) << "Begin stays disabled";
    eyes::click(begin);
    // The question whether to begin, answered yes.
    answerTheQuestion(QStringLiteral("confirm"));
    const QString liveId = text(lesson(), "live_id");
    EXPECT_TRUE(eyes::waitFor([&] { return room().value(QStringLiteral("live_status")).toInt() == 1; }, 20000))
        << "the service did not hear the class begin";
    // The recording bar replaces the class-begin bar and counts the time in class.
    EXPECT_TRUE(eyes::waitFor([] { return eyes::painted(eyes::firstShown("CVideoRecording")); }, 20000))
        << "no recording bar on the screen";
    EXPECT_TRUE(eyes::waitFor([] { return !eyes::firstShown("CClassBegin"); })) << "the class-begin bar stays";
}

void Walkthrough::seeTheStudentsOnTheirTiles()
{
    // The students the service plays, in the lesson's RTC room: each sends a ball of a colour of
    // its own. Begun, the teacher's client seats them: each is on a tile of its own.
    QJsonArray students;
    const QJsonObject which{{QStringLiteral("lesson"), lesson().value(QStringLiteral("live_id"))}};
    const bool seated = eyes::waitFor(
        [&] {
            students = service.call(QStringLiteral("six_seat_students"), which).value(QStringLiteral("students")).toArray();
            for (const QJsonValue &student : students) {
                if (text(student.toObject(), "seat").isEmpty() || !student.toObject().value(QStringLiteral("sender_pid")).toInt())
                    return false;
            }
            return students.size() == 4;
        },
        30000);
    ASSERT_TRUE(seated) << "the service has not four seated students sending: "
                        << QJsonDocument(students).toJson(QJsonDocument::Compact).toStdString();

    struct Tile
    {
        QString userId;
        QColor ball;
        QPointer<OVSixVideoView> view;
        int frames = 0;
        QPoint ballWasAt{-1, -1};
        bool moved = false;
    };
    std::vector<Tile> tiles;
    for (const QJsonValue &student : students) {
        const QString video = text(student.toObject(), "video");
        ASSERT_TRUE(video.startsWith(QLatin1String("ball:#"))) << "a student sends no ball of a colour: " << video.toStdString();
        tiles.push_back({text(student.toObject(), "user_id"), QColor(video.mid(5)), nullptr});
    }
    // The frames each tile's video surface is handed, counted on tavora's loop.
    QObject counting;
    for (Tile &tile : tiles) {
        ASSERT_TRUE(eyes::waitFor([&] {
            tile.view = nullptr;
            for (QWidget *shown : eyes::shown("OVSixVideoView")) {
                auto *view = qobject_cast<OVSixVideoView *>(shown);
                if (view && view->userId() == tile.userId)
                    tile.view = view;
            }
            return tile.view && tile.view->videoWidget() && eyes::painted(tile.view);
        })) << "no tile on the screen for " << tile.userId.toStdString();
        int *frames = &tile.frames;
        QObject::connect(tile.view->videoWidget(), &AVideoWidget::frameDelivered, &counting, [frames] { ++*frames; },
                         Qt::QueuedConnection);
    }
    // Each tile shows its sender's ball, moving: its colour on the tile, at another place a moment later.
    const bool moving = eyes::waitFor(
        [&] {
            bool all = true;
            for (Tile &tile : tiles) {
                if (!tile.view)
                    return false;
                const QPoint at = eyes::whereColour(eyes::screen(tile.view->videoWidget()), tile.ball, 60);
                if (at.x() >= 0 && tile.ballWasAt.x() >= 0 && (at - tile.ballWasAt).manhattanLength() > 4)
                    tile.moved = true;
                if (at.x() >= 0)
                    tile.ballWasAt = at;
                all = all && tile.moved && tile.frames >= 15;
            }
            return all;
        },
        30000);
    std::string seen;
    for (const Tile &tile : tiles) {
        seen += tile.userId.toStdString() + ": " + std::to_string(tile.frames) + " frames, ball " + tile.ball.name().toStdString()
                + (tile.ballWasAt.x() < 0 ? " not seen" : tile.moved ? " moving" : " standing") + "; ";
    }
    EXPECT_TRUE(moving) << "not every student's tile shows its sender's moving ball: " << seen;
    RecordProperty("tiles", seen);
}

void Walkthrough::turnToTheNextPage()
{
    QWidget *bar = eyes::firstShown("CBasePPTToolBar");
    ASSERT_NE(bar, nullptr) << "no page bar";
    ClickableLabel *next = eyes::rightmostButton(bar);
    ASSERT_NE(next, nullptr) << "the page bar has no buttons";
    const int since = service.nextSeq();
    const int page = m_page + 1;
    // "Next" shows the page's animation steps one by one, then the next page: pressed until it
    // shows, each press seen by the service's room.
    const auto shownAt = [this] {
        const QJsonObject current = room().value(QStringLiteral("current_ppt")).toObject();
        return qMakePair(current.value(QStringLiteral("current_page")).toInt(), current.value(QStringLiteral("current_step")).toInt());
    };
    QPair<int, int> at = shownAt();
    for (int press = 0; press < 6 && at.first < page; ++press) {
        const QPair<int, int> before = at;
        eyes::click(next);
        ASSERT_TRUE(eyes::waitFor([&] { return (at = shownAt()) != before; }))
            << "the service's room stays on page " << before.first << " step " << before.second;
        if (at.first == before.first)
            picture(QStringLiteral("step-%1").arg(at.second));
    }
    ASSERT_EQ(at.first, page) << "the service's room did not turn to page " << page;
    expectTheSlideShows(m_pptId, page);
    m_page = page;
    if (m_strokeColour.isValid())
        expectThePageLeftUploaded(since);
}

void Walkthrough::expectThePageLeftUploaded(int since)
{
    // A page the class has been on for a while is kept as a picture when it is left: the upload
    // with the lesson's message token, which the service accepts, of the page with its drawing.
    const QJsonArray uploads = service.waitEvents({{QStringLiteral("event"), QStringLiteral("common_file_upload")}}, 1,
                                                  since, 20000);
    ASSERT_FALSE(uploads.isEmpty()) << "no picture of the page left reached the service";
    const QJsonObject upload = uploads.first().toObject();
    ASSERT_TRUE(upload.value(QStringLiteral("accepted")).toBool())
        << "the service refused the page's picture: " << QJsonDocument(upload).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(text(upload, "live_id"), text(lesson(), "live_id"));
    const QImage kept = QImage::fromData(fetch(QUrl(text(upload, "uri"))));
    ASSERT_FALSE(kept.isNull()) << "the kept picture is no picture";
    EXPECT_GT(eyes::shareNear(kept, m_strokeColour, 40), 0.0005) << "the kept picture has no stroke on it";
}

void Walkthrough::drawAPencilStrokeOnTheSlide()
{
    QWidget *toolBar = eyes::firstShown("CBaseToolBar");
    ASSERT_NE(toolBar, nullptr) << "no tool bar";
    auto *pencil = toolBar->findChild<ClickableLabel *>(QStringLiteral("m_pPenBtn"));
    ASSERT_TRUE(pencil && pencil->isVisible()) << "the tool bar has no pencil";
    eyes::click(pencil);
    // The pencil's pop-up of colours and sizes may open: the stroke is drawn with what it holds.
    QRect popupPlace;
    if (QWidget *popup = eyes::firstShown("CPenSelectWidget"))
        popupPlace = eyes::onScreenRect(popup);
    QWidget *surface = eyes::firstShown("ImageArea", [](QWidget *area) {
        for (QWidget *up = area->parentWidget(); up; up = up->parentWidget()) {
            if (up->inherits("PPTWindow"))
                return true;
        }
        return false;
    });
    ASSERT_NE(surface, nullptr) << "no drawing surface over the courseware";
    const QRect slide = slidePictureOnScreen().translated(-eyes::onScreenRect(surface).topLeft());
    ASSERT_FALSE(slide.isEmpty()) << "no slide to draw on";
    const QPoint from = slide.topLeft() + QPoint(slide.width() / 5, slide.height() * 3 / 5);
    const QPoint to = slide.topLeft() + QPoint(slide.width() * 3 / 5, slide.height() * 4 / 5);
    const QImage before = eyes::screen(surface);
    eyes::drag(surface, from, to);
    picture(QStringLiteral("drawn"));

    // The service keeps the stroke on the page, and its colour is on the screen along the line.
    QJsonArray pencils;
    const bool kept = eyes::waitFor([&] {
        pencils = service.call(QStringLiteral("pens"), {{QStringLiteral("lesson"), lesson().value(QStringLiteral("live_id"))},
                                                        {QStringLiteral("ppt_id"), m_pptId},
                                                        {QStringLiteral("page_num"), m_page}})
                      .value(QStringLiteral("pencils"))
                      .toArray();
        return !pencils.isEmpty();
    });
    ASSERT_TRUE(kept) << "the service has no stroke on page " << m_page;
    const QJsonObject stroke = pencils.last().toObject();
    const QByteArray rgba = QByteArray::fromBase64(stroke.value(QStringLiteral("color")).toString().toLatin1());
    ASSERT_GE(rgba.size(), 3) << "the stroke has no colour";
    const QColor colour(int(quint8(rgba.at(0))), int(quint8(rgba.at(1))), int(quint8(rgba.at(2))));
    m_strokeColour = colour;
    // The pencil smooths the line's ends: its middle is where the hand went.
    const QPoint inFrom = from + (to - from) / 10;
    const QPoint inTo = to - (to - from) / 10;
    double onLine = 0.0;
    EXPECT_TRUE(eyes::waitFor([&] {
        onLine = eyes::alongLine(eyes::screen(surface), inFrom, inTo, colour);
        return onLine > 0.95;
    })) << "the stroke's colour " << colour.name().toStdString() << " is not on the screen along it (" << onLine << ")";
    EXPECT_LT(eyes::alongLine(before, inFrom, inTo, colour), 0.2) << "the stroke's colour was there before";
    // The pencil's pop-up of colours and sizes closes by itself when the pointer stays off it.
    EXPECT_TRUE(eyes::waitFor([&] { return !eyes::firstShown("CPenSelectWidget") && eyes::paintedOver(surface->window(), popupPlace); },
                              10000))
        << "the pencil's pop-up stays on the screen";
}

void Walkthrough::sendAChatMessage()
{
    QWidget *input = eyes::firstShown("MessageInput");
    if (!input) {
        // The small class (class type 2) keeps its chat hidden until the tool bar's chat button opens it.
        QWidget *toolBar = eyes::firstShown("CBaseToolBar");
        ClickableLabel *chat = toolBar ? toolBar->findChild<ClickableLabel *>(QStringLiteral("m_pChatBtn")) : nullptr;
        ASSERT_TRUE(chat && chat->isVisible()) << "no chat and no button that opens it";
        eyes::click(chat);
        ASSERT_TRUE(eyes::waitFor([&] { return (input = eyes::firstShown("MessageInput")) != nullptr; }))
            << "the chat does not open";
    }
    QWidget *field = input->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : input->findChildren<QWidget *>()) {
        if (child->inherits("QPlainTextEdit"))
            field = child;
    }
    ASSERT_NE(field, nullptr) << "the chat has no text field";
    const int since = service.nextSeq();
    eyes::click(field);
    eyes::type(field, TeachersMessage);
    picture(QStringLiteral("typed"));
    eyes::press(field, Qt::Key_Return);
    // The service's room gets it from the teacher, and the chat list shows it.
    const QJsonArray sent = service.waitEvents({{QStringLiteral("event"), QStringLiteral("request")},
                                                {QStringLiteral("msg_type_name"), QStringLiteral("CHAT_REQ")}},
                                               1, since, 20000);
    ASSERT_EQ(sent.size(), 1) << "the service got no chat message";
    EXPECT_TRUE(QJsonDocument(sent.first().toObject()).toJson().contains(TeachersMessage.toUtf8()))
        << "the service got another message";
    EXPECT_TRUE(eyes::waitFor([] { return chatRowSaying(TeachersMessage) != nullptr; }))
        << "the chat list does not show the message";
}

void Walkthrough::readTheStudentsChatMessage()
{
    // A student of the lesson, whom the service plays, writes to the class.
    const QJsonObject student = walkthrough::setting().classInfo.value(QStringLiteral("students")).toArray().first().toObject();
    const QJsonObject said = service.call(QStringLiteral("chat"), {{QStringLiteral("lesson"), lesson().value(QStringLiteral("live_id"))},
                                                                {QStringLiteral("user_id"), student.value(QStringLiteral("user_id"))},
                                                                {QStringLiteral("content"), StudentsMessage}});
    ASSERT_TRUE(said.value(QStringLiteral("ok")).toBool()) << said.value(QStringLiteral("error")).toString().toStdString();
    QWidget *row = nullptr;
    ASSERT_TRUE(eyes::waitFor([&] { return (row = chatRowSaying(StudentsMessage)) != nullptr; }))
        << "the chat list does not show the student's message";
    EXPECT_TRUE(eyes::waitFor([&] { return eyes::painted(row); })) << "the student's message is not on the screen";
    // The row names its sender.
    bool named = false;
    for (QLabel *label : row->findChildren<QLabel *>())
        named = named || label->text().contains(text(student, "nickname"));
    EXPECT_TRUE(named) << "the row does not name " << text(student, "nickname").toStdString();
}

void Walkthrough::watchTheRecordingTimeRun()
{
    auto *bar = qobject_cast<CVideoRecording *>(eyes::firstShown("CVideoRecording"));
    ASSERT_NE(bar, nullptr) << "no recording bar";
    const int start = bar->count();
    const QImage before = eyes::screen(bar);
    // Two seconds more in class: the bar's clock says so, and its picture changed with it.
    EXPECT_TRUE(eyes::waitFor([&] { return bar->count() >= start + 2; }, 15000))
        << "the recording time stands at " << bar->timeText().toStdString();
    EXPECT_TRUE(bar->text().contains(bar->timeText())) << bar->text().toStdString();
    EXPECT_TRUE(eyes::waitFor([&] { return eyes::changed(before, eyes::screen(bar), 24) > 0.003; }))
        << "the recording bar's time does not move on the screen";
    EXPECT_TRUE(eyes::painted(bar)) << "the recording bar is not on the screen";
}

void Walkthrough::endTheClass()
{
    auto *bar = qobject_cast<CVideoRecording *>(eyes::firstShown("CVideoRecording"));
    ASSERT_NE(bar, nullptr) << "no recording bar";
    ASSERT_NE(bar->button(), nullptr);
    eyes::click(bar->button());
    // The question whether to end the class, answered yes.
    answerTheQuestion(QStringLiteral("confirm"));
    EXPECT_TRUE(eyes::waitFor([&] { return room().value(QStringLiteral("live_status")).toInt() == 4; }, 20000))
        << "the service did not hear the class end";
    // The class-begin bar offers to begin again.
    QWidget *again = nullptr;
    EXPECT_TRUE(eyes::waitFor([&] { return (again = eyes::firstShown("CClassBegin")) && eyes::painted(again); }, 20000))
        << "no class-begin bar after the class";
    EXPECT_FALSE(eyes::firstShown("CVideoRecording")) << "the recording bar stays";
}

void Walkthrough::leaveTheClassroom()
{
    // The class is over: closing the window leaves the room without a question.
    closeTheMainWindow();
    EXPECT_TRUE(eyes::waitFor([&] { return noticed(QStringLiteral("leave_liveroom")); }, 20000)) << "the room was not left";
    // The landing screen again, with the schedule page and its lessons.
    EXPECT_TRUE(eyes::waitFor([] { return eyes::painted(eyes::firstShown("ScheduleWidget")); }, 30000))
        << "no landing screen after leaving";
    EXPECT_FALSE(eyes::firstShown("PPTWindow")) << "the courseware stays";
    seeTheScheduleListTheLessons();
}

void Walkthrough::quitTavora()
{
    closeTheMainWindow();
    EXPECT_TRUE(eyes::waitFor([&] { return noticed(QStringLiteral("app_ended")); }, 20000)) << "tavora did not end";
    walkthrough::noteTavoraQuit();
    // Its event loop ends; the process's end, with its exit code 0, is checked once it returned.
    EXPECT_TRUE(eyes::waitFor([] { return roadstack::tavoraLoopEnded(); }, 20000)) << "tavora goes on running";
}
