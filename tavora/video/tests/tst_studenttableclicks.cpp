// The student table's buttons under real clicks: their signals, the ACTION records, the shared
// camera lock and the stage button's lock.
#include "studenttablesupport.h"

#include <corekit/clickablelabel.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace tabletest;

namespace {

// The (function, action) pairs of the ACTION records after the mark.
QList<QPair<QString, QString>> actionsSince(qint64 mark)
{
    QList<QPair<QString, QString>> pairs;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("ACTION"))) {
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        pairs << qMakePair(content.value(QStringLiteral("function")).toString(),
                           content.value(QStringLiteral("actionname")).toString());
    }
    return pairs;
}

} // namespace

class StudentTableClicks : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        view->setStudentList({member(QStringLiteral("2001"), 1), member(QStringLiteral("2002"), 2)});
    }
};

TEST_F(StudentTableClicks, EachButtonEmitsItsSignalAndReportsTheClick)
{
    QSignalSpy mic(view, &StudentManagementView::sigMicMute);
    QSignalSpy camera(view, &StudentManagementView::sigVideoMute);
    QSignalSpy authorize(view, &StudentManagementView::sigAuthorize);
    QSignalSpy reward(view, &StudentManagementView::sigReward);
    QSignalSpy stageUp(view, &StudentManagementView::sigStageUp);
    QSignalSpy stageDown(view, &StudentManagementView::sigStageDodwn);
    waitForFreeCamera();

    const struct
    {
        Column column;
        QSignalSpy *spy;
        QVariantList arguments;
        bool selectedAfter; // the button's state right after the click
        const char *function;
        const char *action;
    } cases[] = {
        {Mic, &mic, {QStringLiteral("2002"), true}, true, "StudentManagementView::onMicClicked",
         "StudentManagementView::pMicMute BtnClicked "},
        {Camera, &camera, {QStringLiteral("2002"), true}, true, "StudentManagementView::onCameraClicked",
         "StudentManagementView::pVideoMute BtnClicked "},
        {Authorize, &authorize, {QStringLiteral("2002"), true}, false, "StudentManagementView::onAuthorizeClicked",
         "StudentManagementView::pAuthorize BtnClicked "},
        {Reward, &reward, {QStringLiteral("2002")}, true, "StudentManagementView::onRewardClicked",
         "StudentManagementView::pReward BtnClicked "},
        {Stage, &stageUp, {QStringLiteral("2002")}, false, "StudentManagementView::onStageClicked",
         "StudentManagementView::pStageOperation BtnClicked "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        const qint64 mark = reportlog::mark();
        clickOn(button(QStringLiteral("2002"), c.column));
        ASSERT_EQ(c.spy->count(), 1);
        EXPECT_EQ(c.spy->takeFirst(), c.arguments);
        EXPECT_EQ(button(QStringLiteral("2002"), c.column)->getSelect(), c.selectedAfter);
        EXPECT_EQ(actionsSince(mark), (QList<QPair<QString, QString>>{qMakePair(QString::fromLatin1(c.function),
                                                                                  QString::fromLatin1(c.action))}));
    }
    // The records follow the clicks that change the state at once.
    EXPECT_TRUE(view->students().at(1).micMute && view->students().at(1).videoMute);
    EXPECT_FALSE(view->students().at(1).authorized || view->students().at(1).onStage);
    EXPECT_EQ(stageDown.count(), 0);

    // Clicked again, the microphone lifts the ban; a granted student's authorise click withdraws.
    clickOn(button(QStringLiteral("2002"), Mic));
    EXPECT_EQ(mic.takeFirst(), (QVariantList{QStringLiteral("2002"), false}));
    view->setAuthorized(QStringLiteral("2002"), true);
    clickOn(button(QStringLiteral("2002"), Authorize));
    EXPECT_EQ(authorize.takeFirst(), (QVariantList{QStringLiteral("2002"), false}));
    EXPECT_TRUE(button(QStringLiteral("2002"), Authorize)->getSelect());
}

TEST_F(StudentTableClicks, CameraClicksOnTwoRowsWithinTheLockGiveOneBan)
{
    waitForFreeCamera();
    QSignalSpy camera(view, &StudentManagementView::sigVideoMute);
    const qint64 mark = reportlog::mark();
    clickOn(button(QStringLiteral("2001"), Camera));
    clickOn(button(QStringLiteral("2002"), Camera));
    ASSERT_EQ(camera.count(), 1);
    EXPECT_EQ(camera.first(), (QVariantList{QStringLiteral("2001"), true}));
    EXPECT_FALSE(button(QStringLiteral("2002"), Camera)->getSelect());
    EXPECT_FALSE(view->students().at(1).videoMute);
    // Both clicks are reported.
    EXPECT_EQ(actionsSince(mark).size(), 2);

    // Once the lock is over the other row's click goes through.
    waitForFreeCamera();
    clickOn(button(QStringLiteral("2002"), Camera));
    ASSERT_EQ(camera.count(), 2);
    EXPECT_EQ(camera.last(), (QVariantList{QStringLiteral("2002"), true}));
}

TEST_F(StudentTableClicks, StageClickLocksTheButtonAndChangesNoState)
{
    QSignalSpy stageUp(view, &StudentManagementView::sigStageUp);
    QSignalSpy stageDown(view, &StudentManagementView::sigStageDodwn);
    ClickableLabel *stage = button(QStringLiteral("2001"), Stage);
    clickOn(stage);
    ASSERT_EQ(stageUp.count(), 1);
    EXPECT_FALSE(stage->isEnabled());
    EXPECT_FALSE(stage->getSelect());
    EXPECT_FALSE(view->students().at(0).onStage);
    // A click on the locked button does nothing.
    clickOn(stage);
    EXPECT_EQ(stageUp.count(), 1);

    // The owner's answer shows the new state; the lock ends on its own.
    view->setStudentOnStage(QStringLiteral("2001"));
    EXPECT_TRUE(stage->getSelect());
    ASSERT_TRUE(testsupport::waitUntil([&] { return stage->isEnabled(); }, 5000));
    clickOn(stage);
    ASSERT_EQ(stageDown.count(), 1);
    EXPECT_EQ(stageDown.first(), QVariantList{QStringLiteral("2001")});
    EXPECT_TRUE(stage->getSelect());
    view->setStudentOffStage(QStringLiteral("2001"));
    EXPECT_FALSE(stage->getSelect());
}

TEST_F(StudentTableClicks, RowRemovedDuringTheStageLockIsNotTouched)
{
    QPointer<ClickableLabel> stage = button(QStringLiteral("2001"), Stage);
    ClickableLabel *other = button(QStringLiteral("2002"), Stage);
    clickOn(stage);
    ASSERT_FALSE(stage->isEnabled());
    view->removeStudent(QStringLiteral("2001"));
    // The removed row's button goes; the end of the lock must not reach it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return stage.isNull(); }, 5000));
    QTest::qWait(1200);
    EXPECT_TRUE(other->isEnabled());
    EXPECT_EQ(rowIds(), QStringList{QStringLiteral("2002")});
}

TEST_F(StudentTableClicks, PressAndReleaseRaiseTheView)
{
    // A sibling laid over the view, as another module view of the main window would be.
    auto *cover = new QWidget(window.get());
    cover->setGeometry(0, 0, 60, 60);
    cover->show();
    const auto topChild = [&] {
        QWidget *top = nullptr;
        for (QObject *child : window->children()) {
            if (auto *widget = qobject_cast<QWidget *>(child))
                top = widget;
        }
        return top;
    };
    ASSERT_EQ(topChild(), cover);
    // On the view's own surface below the table.
    widgetprobe::click(view, QPoint(300, 530));
    EXPECT_EQ(topChild(), view);
}
