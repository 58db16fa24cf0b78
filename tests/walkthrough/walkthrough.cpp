// The road in its order for each lesson, and the frame its steps run in.
#include "walkthrough.h"

#include "eyes.h"

#include <corekit/clickablelabel.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebEnginePage>

// Runs one whole class as a fixed row of steps and saves a picture after each step that runs. The
// lesson chosen and the class's data sit in one setting for the whole program, which must be
// stored before the test starts, because SetUp takes the lesson, the service's ports and the
// output folder from it. STEP hands a step's name and a call of it to take, which skips all later
// steps once one has failed. The courseware checks compare a page picture fetched from the service
// with the pixels on the screen.
#define STEP(action) take(#action, [this] { action(); })

namespace {

// The controls and windows that float over the courseware area.
const QStringList FloatingOverTheCourseware{
    QStringLiteral("BaseResizeDialog"), QStringLiteral("CClassBegin"), QStringLiteral("CVideoRecording"),
    QStringLiteral("RedoUndoWidget"), QStringLiteral("CBaseToolBar"), QStringLiteral("PopupDialog"),
    QStringLiteral("SmallPopBaseForm")};

} // namespace

// An ASSERT inside a step returns from that step alone, so the lines after it are still reached
// and it is take that skips them. The small class goes through 13 steps, the open class and the
// six-seat lesson through 14 each.
TEST_F(Walkthrough, AWholeClassThroughTheSchedule)
{
    STEP(logInWithThePrintedAccount);
    STEP(enterTheLessonFromTheSchedule);
    if (isOpenClass())
        STEP(chooseTheCoursewareClassMode);
    STEP(seeTheLessonsFirstSlide);
    STEP(beginTheClass);
    if (isSixSeat())
        STEP(seeTheStudentsOnTheirTiles);
    STEP(turnToTheNextPage);
    STEP(drawAPencilStrokeOnTheSlide);
    STEP(sendAChatMessage);
    STEP(readTheStudentsChatMessage);
    STEP(watchTheRecordingTimeRun);
    // The same step again, this time after the pencil stroke. The step number keeps its picture
    // apart from the first one: 05 and 10 in the small class.
    STEP(turnToTheNextPage);
    STEP(endTheClass);
    STEP(leaveTheClassroom);
    STEP(quitTavora);
}

namespace walkthrough {

namespace {

// Until setSetting has run this holds no class data, and SetUp then stops at its check for a
// lesson.
Setting g_setting;

const struct
{
    Lesson lesson;
    const char *name;
    const char *kind; // the lesson's kind in the preparation's list
} Lessons[] = {{Lesson::OpenClass, "open-class", "open"},
               {Lesson::SmallClass, "small-class", "small"},
               {Lesson::SixSeat, "six-seat", "small"}};

} // namespace

// Fills in only the lesson, its name and the output folder; classInfo is left for the caller.
// Without a known name the setting stays untouched and the error quotes what was given, which is
// empty when there was no --lesson at all.
bool parseArguments(int argc, char **argv, Setting *setting, QString *error)
{
    QString name;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // The prefix is nine characters long, so "--lesson=six-seat" leaves "six-seat". The last
        // such argument wins, and other arguments are passed over.
        if (argument.startsWith(QLatin1String("--lesson=")))
            name = argument.mid(9);
    }
    for (const auto &known : Lessons) {
        if (name == QLatin1String(known.name)) {
            setting->lesson = known.lesson;
            setting->name = name;
            const QString base = qEnvironmentVariable("TAVORA_WALKTHROUGH_DIR", QDir::current().filePath(QStringLiteral("walkthrough")));
            // Made absolute here, so a later change of the working folder does not move the
            // pictures.
            setting->outputFolder = QDir(base).absoluteFilePath(name);
            return true;
        }
    }
    *error = QStringLiteral("--lesson=open-class, --lesson=small-class or --lesson=six-seat, not \"%1\"").arg(name);
    return false;
}

void setSetting(const Setting &setting)
{
    g_setting = setting;
}

const Setting &setting()
{
    return g_setting;
}

} // namespace walkthrough

// -- the frame ----------------------------------------------------------------------------------

void Walkthrough::SetUp()
{
    const walkthrough::Setting &setting = walkthrough::setting();
    // The six-seat lesson is the schedule's small class too, so only the open class asks for
    // another kind.
    const char *kind = setting.lesson == walkthrough::Lesson::OpenClass ? "open" : "small";
    // The loop does not stop at a match: with two lessons of the kind, the later one in the list
    // is taken.
    for (const QJsonValue &lesson : setting.classInfo.value(QStringLiteral("lessons")).toArray()) {
        if (lesson.toObject().value(QStringLiteral("kind")).toString() == QLatin1String(kind))
            m_lesson = lesson.toObject();
    }
    // A failure here leaves SetUp before the recorder exists. GoogleTest then skips the test's
    // body but still calls TearDown, so notices may be null there.
    ASSERT_FALSE(m_lesson.isEmpty()) << "the schedule has no " << kind << " lesson";
    QString error;
    ASSERT_TRUE(service.attach(setting.classInfo.value(QStringLiteral("ports")).toObject(), &error))
        << error.toStdString();
    notices = std::make_unique<testsupport::NotificationRecorder>(
        QStringList{QStringLiteral("login_success"), QStringLiteral("enter_liveroom"), QStringLiteral("leave_liveroom"),
                    QStringLiteral("app_ended")});
    // Pictures of an earlier run would mislead whoever looks at this one.
    QDir folder(setting.outputFolder);
    for (const QString &old : folder.entryList({QStringLiteral("*.png"), QStringLiteral("*.txt")}, QDir::Files))
        folder.remove(old);
}

void Walkthrough::TearDown()
{
    notices.reset();
    service.stop();
}

void Walkthrough::take(const char *name, const std::function<void()> &step)
{
    if (m_stopped)
        return;
    ++m_stepNumber;
    m_stepName = QString::fromLatin1(name);
    // HasFailure covers the whole test, so a failure recorded before this step must not be charged
    // to it.
    const bool failedBefore = HasFailure();
    {
        // Adds the step's name to every failure reported inside these braces, also from helpers
        // that do not know which step called them.
        SCOPED_TRACE(std::string("step ") + name);
        step();
    }
    const bool failed = HasFailure() && !failedBefore;
    const QString path = picture(failed ? QStringLiteral("FAILED") : QString());
    if (failed) {
        // Works on a copy of the path, as replace changes the string in place and the path is
        // needed again below.
        QFile widgets(QString(path).replace(QLatin1String(".png"), QLatin1String("-widgets.txt")));
        if (widgets.open(QIODevice::WriteOnly))
            widgets.write(eyes::describeShown().toUtf8());
        // And what the service saw on the road up to here, event by event.
        QFile seen(QString(path).replace(QLatin1String(".png"), QLatin1String("-service.txt")));
        if (seen.open(QIODevice::WriteOnly)) {
            for (const QJsonValue &event : service.events({}, 0))
                seen.write(QJsonDocument(event.toObject()).toJson(QJsonDocument::Compact) + '\n');
        }
        ADD_FAILURE() << "step " << name << " failed; what the screen showed: " << path.toStdString();
        m_stopped = true;
    }
}

QString Walkthrough::picture(const QString &what)
{
    // The number is padded to two digits so that the files sort in step order. Step 5 that failed
    // gives "05-turnToTheNextPage-FAILED.png".
    const QString name = QStringLiteral("%1-%2%3.png")
                             .arg(m_stepNumber, 2, 10, QLatin1Char('0'))
                             .arg(m_stepName, what.isEmpty() ? QString() : QLatin1Char('-') + what);
    const QString path = QDir(walkthrough::setting().outputFolder).absoluteFilePath(name);
    // An unsettled screen only brings a warning; the picture is saved all the same.
    if (!eyes::settled())
        qWarning("walkthrough: %s taken before the screen showed every window as it paints itself", qPrintable(name));
    eyes::screen().save(path);
    return path;
}

bool Walkthrough::isOpenClass() const
{
    return walkthrough::setting().lesson == walkthrough::Lesson::OpenClass;
}

bool Walkthrough::isSixSeat() const
{
    return walkthrough::setting().lesson == walkthrough::Lesson::SixSeat;
}

// Asked anew at each call, so it shows the room's present state. When no answer comes the result
// is an empty object.
QJsonObject Walkthrough::room()
{
    return service.call(QStringLiteral("room"), {{QStringLiteral("lesson"), m_lesson.value(QStringLiteral("live_id"))}})
        .value(QStringLiteral("room"))
        .toObject();
}

// The picture is named after the running step, so a second question within one step overwrites the
// first one's picture. A failed ASSERT returns only from here, and the calling step goes on.
void Walkthrough::answerTheQuestion(const QString &caption)
{
    // The box may be deleted during the waits; QPointer turns null then, which the last wait
    // counts as closed.
    QPointer<QWidget> question;
    ASSERT_TRUE(eyes::waitFor([&] { return (question = eyes::firstShown("KXConfirmDialog")) != nullptr; }))
        << "no question came";
    EXPECT_TRUE(eyes::waitFor([&] { return eyes::painted(question); })) << "the question is not on the screen";
    picture(QStringLiteral("question"));
    ClickableLabel *button = eyes::captioned(question, caption);
    ASSERT_NE(button, nullptr) << "the question has no button " << caption.toStdString();
    eyes::click(button);
    EXPECT_TRUE(eyes::waitFor([&] { return !question || !question->isVisible(); })) << "the question stays";
}

void Walkthrough::closeTheMainWindow()
{
    QWidget *buttons = eyes::firstShown("WindowOperation");
    ASSERT_NE(buttons, nullptr) << "the main window has no window buttons";
    ClickableLabel *close = eyes::rightmostButton(buttons);
    ASSERT_NE(close, nullptr);
    eyes::click(close);
}

bool Walkthrough::noticed(const QString &name) const
{
    return notices && notices->seen.contains(name);
}

// -- the courseware area ------------------------------------------------------------------------

QWebEnginePage *Walkthrough::coursewarePage() const
{
    return eyes::page(QStringLiteral("/ppt/"));
}

QWidget *Walkthrough::coursewareView() const
{
    // The courseware window's own web view, under its drawing surfaces.
    return eyes::firstShown("KxWebEngineView", [](QWidget *view) {
        // The search starts at the parent and goes by class name, so a web view outside any
        // PPTWindow is passed over even if it is shown first.
        for (QWidget *up = view->parentWidget(); up; up = up->parentWidget()) {
            if (up->inherits("PPTWindow"))
                return true;
        }
        return false;
    });
}

// The base address is joined to the id without a separator, so it has to end in a slash itself.
QImage Walkthrough::servedPagePicture(const QString &pptId, int page)
{
    const QString key = pptId + QLatin1Char('/') + QString::number(page);
    if (m_pictures.contains(key))
        return m_pictures.value(key);
    const QUrl address(QStringLiteral("%1%2/image/%3.jpg").arg(room().value(QStringLiteral("ppt_base_url")).toString(), pptId).arg(page));
    const QImage picture = QImage::fromData(fetch(address), "JPEG");
    // Only a picture that could be decoded is kept, so a failed fetch is tried again at the next
    // call.
    if (!picture.isNull())
        m_pictures.insert(key, picture);
    return picture;
}

QByteArray Walkthrough::fetch(const QUrl &address)
{
    QFile ca(walkthrough::setting().classInfo.value(QStringLiteral("ports")).toObject().value(QStringLiteral("ca_file")).toString());
    if (!ca.open(QIODevice::ReadOnly))
        return QByteArray();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The CA is added to this request's own copy of the configuration; the program's default stays
    // as it was.
    tls.addCaCertificates(QSslCertificate::fromData(ca.readAll(), QSsl::Der));
    QNetworkRequest request(address);
    request.setSslConfiguration(tls);
    QNetworkAccessManager network;
    // Declared after the manager and so destroyed before it, which matters because the manager
    // would otherwise delete its reply as well.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    eyes::waitFor([&] { return reply->isFinished(); }, 20000);
    // A finished reply may also be an error, and its body is returned without a look at the
    // status. Empty bytes mean a time-out, an unreadable CA file or an empty answer.
    return reply->isFinished() ? reply->readAll() : QByteArray();
}

QRect Walkthrough::slidePictureOnScreen()
{
    QWidget *view = coursewareView();
    QWebEnginePage *shownPage = coursewarePage();
    if (!view || !shownPage)
        return QRect();
    // The viewer page fits the picture into its element, keeping the picture's proportions.
    const QJsonArray box = eyes::evaluate(shownPage, QStringLiteral(
        "(function () { var p = document.getElementById('picture'); if (!p || !p.complete || !p.naturalWidth) return null;"
        " var r = p.getBoundingClientRect(); var s = Math.min(r.width / p.naturalWidth, r.height / p.naturalHeight);"
        " var w = p.naturalWidth * s, h = p.naturalHeight * s;"
        " return [r.left + (r.width - w) / 2, r.top + (r.height - h) / 2, w, h]; })()")).toArray();
    // The script gives null while the picture is missing or still loading, which arrives here as
    // an empty array. A 1600x900 picture in an 800x600 element at the page's corner gives 0, 75,
    // 800, 450, and with the margin a rectangle at 3, 78 of 794x444.
    if (box.size() != 4)
        return QRect();
    // A margin inside the edges, where scaling blends the picture into the page's ground.
    const QRect inPage(qRound(box[0].toDouble()) + 3, qRound(box[1].toDouble()) + 3, qRound(box[2].toDouble()) - 6,
                       qRound(box[3].toDouble()) - 6);
    return inPage.translated(eyes::onScreenRect(view).topLeft()).intersected(eyes::onScreenRect(view));
}

void Walkthrough::expectTheSlideShows(const QString &pptId, int page)
{
    const QImage served = servedPagePicture(pptId, page);
    // The page before serves as the neighbour, except for page 1, which has none and takes page 2.
    const QImage neighbour = servedPagePicture(pptId, page == 1 ? 2 : page - 1);
    ASSERT_FALSE(served.isNull()) << "the service served no picture of " << pptId.toStdString() << " page " << page;
    // Kept outside the lambda so that the failure message can tell the last values measured; both
    // stay 0 if the picture's place was never large enough.
    double same = 0.0;
    double other = 0.0;
    const bool seen = eyes::waitFor(
        [&] {
            const QRect place = slidePictureOnScreen();
            // Also catches the empty rectangle that stands for no picture shown yet. The place is
            // measured anew at each try, as the layout may still move.
            if (place.width() < 100 || place.height() < 60)
                return false;
            const QImage onScreen = eyes::screen(place);
            // What floats over the courseware (video windows, the class bars) is left out.
            QList<QRect> covered;
            // From screen coordinates to those of the cut-out: a bar at 700, 100 over a place at
            // 500, 80 lies at 200, 20.
            for (const QRect &over : eyes::placesOf(FloatingOverTheCourseware))
                covered.append(over.translated(-place.topLeft()));
            same = eyes::alike(onScreen, served, 48, covered);
            other = eyes::alike(onScreen, neighbour, 48, covered);
            // Slides of one design resemble each other, so a high likeness alone proves little.
            // 0.985 against a neighbour's 0.975 passes, against 0.982 it does not.
            return same > 0.97 && same > other + 0.005;
        },
        30000);
    EXPECT_TRUE(seen) << "the courseware area does not show page " << page << " of " << pptId.toStdString()
                      << ": alike " << same << ", its neighbour's " << other;
}

namespace walkthrough {

namespace {

// Goes from false to true once and is not set back.
bool g_quit = false;

} // namespace

bool tavoraWasQuit()
{
    return g_quit;
}

void noteTavoraQuit()
{
    g_quit = true;
}

} // namespace walkthrough
