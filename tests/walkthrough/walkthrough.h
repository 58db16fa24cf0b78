// The walkthrough: a whole class given through tavora's real start-up, as a person gives it. Each
// step of the road is one function named as the person's action; it does what the person does,
// through widgets and pages, and asserts what the person sees.
#pragma once

#include <testsupport/classroomservice.h>
#include <testsupport/notificationrecorder.h>

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

class QWebEnginePage;
class QWidget;

namespace walkthrough {

// The lessons the walkthrough is given for, one program run each: the schedule's open class, its
// small class, and the small class with its four students in the RTC room (--six-seat).
enum class Lesson { OpenClass, SmallClass, SixSeat };

struct Setting
{
    Lesson lesson = Lesson::OpenClass;
    QString name;          // "open-class", "small-class", "six-seat"
    QString outputFolder;  // the pictures, the run folder and the run's own home
    QJsonObject classInfo; // what scripts/prepare-class.py told
};

// "--lesson=<name>" among the arguments; the output folder is $TAVORA_WALKTHROUGH_DIR/<name> or
// walkthrough/<name> in the working folder.
bool parseArguments(int argc, char **argv, Setting *setting, QString *error);
void setSetting(const Setting &setting);
const Setting &setting();

// Whether the road's last step closed the program (it has been told to quit).
bool tavoraWasQuit();
void noteTavoraQuit();

} // namespace walkthrough

class Walkthrough : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // -- the road: one step a function, named as the person's action --------------------------
    void logInWithThePrintedAccount();
    void enterTheLessonFromTheSchedule();
    void chooseTheCoursewareClassMode();
    void seeTheLessonsFirstSlide();
    void beginTheClass();
    void seeTheStudentsOnTheirTiles();
    void turnToTheNextPage();
    void drawAPencilStrokeOnTheSlide();
    void sendAChatMessage();
    void readTheStudentsChatMessage();
    void watchTheRecordingTimeRun();
    void endTheClass();
    void leaveTheClassroom();
    void quitTavora();

    // -- the frame of the steps ---------------------------------------------------------------
    // Runs the step unless an earlier one failed (the road stops there); its picture goes into
    // the output folder as "<number>-<name>.png". A failed step says its name and its picture,
    // and leaves beside it what the screen showed, widget by widget, and the service's events so
    // far.
    void take(const char *name, const std::function<void()> &step);
    // Another picture of the step, "<number>-<name>-<what>.png"; its path.
    QString picture(const QString &what);

    // -- what the steps share -----------------------------------------------------------------
    const QJsonObject &lesson() const { return m_lesson; }
    bool isOpenClass() const;
    bool isSixSeat() const;
    // The service's control port, as the tests play the server and the students.
    ClassroomService service;
    // Notifications the program sent, as supporting evidence beside what the screen shows.
    std::unique_ptr<testsupport::NotificationRecorder> notices;
    bool noticed(const QString &name) const;

    // The lesson's room as the service holds it.
    QJsonObject room();
    // Answers the question box that shows (or will show) with the button of the caption.
    void answerTheQuestion(const QString &caption);
    // The main window's close button, at its top-right corner.
    void closeTheMainWindow();

    // The landing screen's schedule page lists both lessons, their "enter" buttons on the screen.
    void seeTheScheduleListTheLessons();
    // The courseware area: the web view that shows the courseware page, and its engine page.
    QWidget *coursewareView() const;
    QWebEnginePage *coursewarePage() const;
    // The served page picture of the courseware, as the service draws it (fetched over HTTPS
    // with the service's CA, as tavora fetches it).
    QImage servedPagePicture(const QString &pptId, int page);
    // Where the courseware page shows its picture, on the screen; empty while it shows none.
    QRect slidePictureOnScreen();
    // Waits until the courseware area shows that page's served picture (and not its neighbour's).
    void expectTheSlideShows(const QString &pptId, int page);
    // The picture of the page left (with the stroke drawn on it) reached the service since then.
    void expectThePageLeftUploaded(int since);
    // What the service serves at the address, over HTTPS with its CA, as tavora fetches.
    QByteArray fetch(const QUrl &address);

private:
    QJsonObject m_lesson;
    QString m_pptId; // the courseware shown
    int m_page = 0;  // its page shown
    QColor m_strokeColour; // the pencil's stroke on the page, once drawn
    QString m_stepName;
    int m_stepNumber = 0;
    bool m_stopped = false;
    QMap<QString, QImage> m_pictures; // served page pictures by "<ppt id>/<page>"
};
