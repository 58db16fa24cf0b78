// The courseware mediator's instruments under real clicks: the tool bar's buttons giving both
// drawing surfaces their instrument, the pop-ups' choices, their placement and their hide timer,
// the text sizes from the page width, the mouse mode, clearing all, and the function keys.
#include "mediatorfixture.h"
#include "pptmediator.h"

#include <ppt/pptwindow.h>

#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/cclearhandwritingwidget.h>
#include <whiteboard/ceraserselectwidget.h>
#include <whiteboard/cpenselectwidget.h>
#include <whiteboard/cshapeselectwidget.h>
#include <whiteboard/ctextselectwidget.h>
#include <whiteboard/imagearea.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using mediatortest::MediatorTest;

namespace {

// Every click, signal and key goes in through the widgets, and the results are read from the two
// drawing surfaces, the window and the mediator. A test calls enter before it asks for the bar or
// a surface.
class MediatorTools : public MediatorTest
{
protected:
    CBaseToolBar *bar() const { return views->widget<CBaseToolBar>(ModuleId::DrawingToolBar); }

    // Clicks the tool bar's button of that member name, as the teacher does.
    void click(const char *member)
    {
        // A failed ASSERT leaves only this helper and not the test that called it. The test goes
        // on and fails again at its own checks.
        ASSERT_NE(bar(), nullptr);
        auto *button = bar()->findChild<ClickableLabel *>(QString::fromLatin1(member));
        ASSERT_NE(button, nullptr) << member;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    template <class Popup>
    Popup *popup() const
    {
        // The result is null while no such pop-up exists, so it is asked for after the click that
        // should bring it up.
        return topWidget.findChild<Popup *>();
    }

    // Both surfaces' instruments, "courseware/whiteboard".
    QString instruments() const
    {
        // The numbers are those of the element enumeration, so "9/9" means the text instrument on
        // both surfaces. A missing whiteboard surface gives -1, which keeps the text comparable
        // where only the courseware exists.
        return QStringLiteral("%1/%2")
            .arg(coursewareSurface()->currentInstrument())
            .arg(whiteboardSurface() ? whiteboardSurface()->currentInstrument() : -1);
    }

    static QStringList visiblePopups(const QWidget &top)
    {
        // The pen, text and shape pop-ups are found through their common base, while the name
        // reported is that of the concrete class. isVisible also requires the parents to be shown,
        // so an open pop-up under a hidden window would not be listed.
        QStringList shown;
        for (QWidget *w : top.findChildren<QWidget *>()) {
            if ((qobject_cast<CBaseColorSelectWidget *>(w) || qobject_cast<CEraserSelectWidget *>(w)
                 || qobject_cast<CClearHandWritingWidget *>(w))
                && w->isVisible())
                shown << QString::fromLatin1(w->metaObject()->className());
        }
        return shown;
    }
};

struct InstrumentCase
{
    const char *button;
    const char *popup;
    // The instrument expected on both surfaces after the click. For the clear button it is the one
    // that the earlier click had set.
    int instrument;
    const char *before; // the button clicked first, whose pop-up the click hides
};

// The test library finds this by the type's namespace and names a case by its button. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const InstrumentCase &c, std::ostream *os)
{
    *os << c.button;
}

class MediatorInstruments : public MediatorTools, public ::testing::WithParamInterface<InstrumentCase>
{
};

} // namespace

// Three things have to happen together on a click: both surfaces take the instrument, the earlier
// pop-up gives way, and the hide timer starts for the new one.
TEST_P(MediatorInstruments, AButtonGivesBothSurfacesItsInstrumentAndShowsItsPopupAlone)
{
    const InstrumentCase c = GetParam();
    enter(QStringLiteral("1001"));
    // Another pop-up is open first: the click hides it.
    click(c.before);
    click(c.button);
    // Both places carry the same marker, so one argument fills them: instrument 9 gives "9/9". A
    // surface left behind with its old instrument would break the match.
    EXPECT_EQ(instruments(), QStringLiteral("%1/%1").arg(c.instrument));
    // Comparing the whole list checks two points at once, that the new pop-up is open and that the
    // one opened first is gone.
    EXPECT_EQ(visiblePopups(topWidget), QStringList{QString::fromLatin1(c.popup)});
    EXPECT_TRUE(mediator->popupHideTimer()->isActive());
    EXPECT_EQ(mediator->popupHideTimer()->interval(), 3000);
}

// In each row the first button differs from the tested one, so there is a pop-up to hide. The
// shape button falls back to the solid line, as no shape has been chosen yet in these cases.
INSTANTIATE_TEST_SUITE_P(Buttons, MediatorInstruments,
                         ::testing::Values(
                             InstrumentCase{"m_pTextBtn", "CTextSelectWidget", ElementText, "m_pPenBtn"},
                             InstrumentCase{"m_pPenBtn", "CPenSelectWidget", ElementPencil, "m_pEraserBtn"},
                             InstrumentCase{"m_pShapeBtn", "CShapeSelectWidget", ElementSolidLine, "m_pPenBtn"},
                             InstrumentCase{"m_pEraserBtn", "CEraserSelectWidget", ElementEraser, "m_pPenBtn"},
                             // Clearing all keeps the instrument.
                             InstrumentCase{"m_pClearAll", "CClearHandWritingWidget", ElementPencil, "m_pPenBtn"}));

// The pop-ups' signals are emitted directly, without clicking their palettes. What is tested is
// therefore the path from the signal to both surfaces, the window's log included, and not how the
// pop-up picks a value.
TEST_F(MediatorTools, ChoicesReachBothSurfacesAndAreRecorded)
{
    enter(QStringLiteral("1001"));
    const qint64 mark = reportlog::mark();
    click("m_pPenBtn");
    auto *pen = popup<CPenSelectWidget>();
    ASSERT_NE(pen, nullptr);
    // The width is read before any size is sent, so 3 can only be the starting value. The size
    // sent below is 5, to be told apart from it.
    EXPECT_EQ(coursewareSurface()->penWidth(), 3.0) << "a new pen pop-up starts both surfaces at 3";
    emit pen->sig_sendColor(QColor(10, 20, 30));
    emit pen->sig_sendPenSize(5);
    for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
        EXPECT_EQ(surface->penColor(), QColor(10, 20, 30));
        EXPECT_EQ(surface->penWidth(), 5.0);
    }

    click("m_pTextBtn");
    emit popup<CTextSelectWidget>()->sig_sendColor(QColor(200, 0, 0));
    click("m_pShapeBtn");
    auto *shape = popup<CShapeSelectWidget>();
    emit shape->sig_sendColor(QColor(0, 0, 255));
    emit shape->sig_sendShapeSelect(ElementEllipse);
    // Text and shape colours are read together after both were sent, which shows that the later
    // shape colour did not overwrite the text colour.
    for (ImageArea *surface : {coursewareSurface(), whiteboardSurface()}) {
        EXPECT_EQ(surface->textColor(), QColor(200, 0, 0));
        EXPECT_EQ(surface->shapeColor(), QColor(0, 0, 255));
        EXPECT_EQ(surface->currentInstrument(), ElementEllipse);
    }
    // A shape chosen before stays the instrument when the shape button comes again.
    click("m_pShapeBtn");
    // 7 is the ellipse chosen above. A return to the solid line, the button's first choice, would
    // show here.
    EXPECT_EQ(instruments(), QStringLiteral("7/7"));

    // Eraser sizes 1 to 3 are 26, 36 and 46 pixels; any other changes nothing but is recorded.
    click("m_pEraserBtn");
    auto *eraser = popup<CEraserSelectWidget>();
    // The order matters: levels 4 and 0 come after level 3, so a size still at 46 shows that they
    // changed nothing. Before level 3 the same check would expect 26 or 36.
    for (const auto &[level, size] : {std::pair{1, 26.0}, {2, 36.0}, {3, 46.0}, {4, 46.0}, {0, 46.0}}) {
        emit eraser->sig_sendEraserSize(level);
        EXPECT_EQ(coursewareSurface()->eraserSize(), size) << level;
        EXPECT_EQ(whiteboardSurface()->eraserSize(), size) << level;
    }

    QStringList records;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("ACTION"))) {
        const QJsonObject content = record.value(QStringLiteral("content")).toObject();
        const QString function = content.value(QStringLiteral("function")).toString();
        // Only what the handlers behind the pop-ups' signals recorded is kept. They are lambdas
        // inside the mediator's slots, so their function names end in this way, while the records
        // of the button clicks themselves are left out.
        if (!function.startsWith(QLatin1String("PPTMediator::")) || !function.endsWith(QLatin1String("::<lambda>")))
            continue;
        QString entry = function + QLatin1Char(' ') + content.value(QStringLiteral("actionname")).toString();
        for (const char *key : {"color", "size", "etype", "textsizelevel"}) {
            // Going through a variant lets text and numbers be joined alike: a size of 5 turns
            // into "5" and a colour keeps its text.
            if (content.contains(QLatin1String(key)))
                entry += QLatin1Char(' ') + content.value(QLatin1String(key)).toVariant().toString();
        }
        records << entry;
    }
    const QString penSlot = QStringLiteral("PPTMediator::slot_penBtnClicked::<lambda> ");
    const QString textSlot = QStringLiteral("PPTMediator::slot_textBtnClicked::<lambda> ");
    const QString shapeSlot = QStringLiteral("PPTMediator::slot_shapeBtnClicked::<lambda> ");
    const QString eraserSlot = QStringLiteral("PPTMediator::slot_eraserBtnClicked::<lambda> ");
    // The list is compared in the order of the signals above. It has one entry per signal, so a
    // handler connected a second time when a button is clicked again would show up as a double
    // entry.
    EXPECT_EQ(records, (QStringList{penSlot + "sig_sendColor red-10,green-20,blu-30", penSlot + "sig_sendPenSize 5",
                                    textSlot + "sig_sendColor red-200,green-0,blu-0",
                                    shapeSlot + "sig_sendColor red-0,green-0,blu-255",
                                    shapeSlot + "sig_sendShapeSelect 7", eraserSlot + "sig_sendEraserSize 1",
                                    eraserSlot + "sig_sendEraserSize 2", eraserSlot + "sig_sendEraserSize 3",
                                    eraserSlot + "sig_sendEraserSize 4", eraserSlot + "sig_sendEraserSize 0"}));
}

// The horizontal place depends on the class type and the vertical one on the pop-up's height. The
// rows are chosen to cover both sides of the bar and all three heights.
TEST_F(MediatorTools, PopupsArePlacedBesideTheToolBarByKindAndClassType)
{
    struct Row
    {
        GlobalEnum::ClassType type;
        const char *button;
        const char *popup;
        QSize size;
    };
    const Row rows[] = {{GlobalEnum::ClassTypeOVN, "m_pTextBtn", "CTextSelectWidget", {146, 127}},
                        {GlobalEnum::ClassTypeOVN, "m_pEraserBtn", "CEraserSelectWidget", {147, 70}},
                        {GlobalEnum::ClassTypeOVN, "m_pClearAll", "CClearHandWritingWidget", {86, 34}},
                        {GlobalEnum::ClassTypeOpen, "m_pPenBtn", "CPenSelectWidget", {146, 127}},
                        {GlobalEnum::ClassTypeOpen, "m_pShapeBtn", "CShapeSelectWidget", {146, 127}},
                        {GlobalEnum::ClassTypeOVS, "m_pEraserBtn", "CEraserSelectWidget", {147, 70}}};
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.button << " in class type " << int(row.type));
        enter(QStringLiteral("1001"), row.type);
        // A fixed place for the bar makes the left-hand case concrete: from x 1100 the pop-up
        // starts at 945.
        bar()->move(1100, 150);
        auto *button = bar()->findChild<ClickableLabel *>(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr);
        // The button's corner is mapped into the bar and then shifted by the bar's position, which
        // gives the coordinates in which the pop-up is placed.
        const QPoint point = bar()->pos() + button->mapTo(bar(), QPoint(0, 0));
        QTest::mouseClick(button, Qt::LeftButton);
        QWidget *shown = nullptr;
        for (QWidget *w : topWidget.findChildren<QWidget *>()) {
            // The pop-up is matched by class name, since the table holds names as text and one
            // loop serves all the classes.
            if (w->inherits(row.popup))
                shown = w;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->size(), row.size);
        const int x = row.type == GlobalEnum::ClassTypeOpen ? bar()->geometry().right() : bar()->x() - 155;
        // The pop-up is centred on a strip 50 pixels high that starts at the button's top. For a
        // button at y 200, a height of 127 gives 161.5, cut to 161, a height of 70 gives 190, and
        // a height of 34 gives 208.
        EXPECT_EQ(shown->pos(), QPoint(x, int(std::trunc(point.y() + (50 - row.size.height()) / 2.0))));
        // Class type and bar belong to one entry into the room, so each row gets a new fixture.
        // The last SetUp is matched by the TearDown that the test library runs at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(MediatorTools, TheHideTimerHidesThePopupUnlessThePointerIsInIt)
{
    enter(QStringLiteral("1001"));
    click("m_pPenBtn");
    auto *pen = popup<CPenSelectWidget>();
    ASSERT_TRUE(pen->isVisible());
    // From here on the name means the event and hides the fixture's enter method, so the room has
    // to be entered before this line.
    QEvent enter(QEvent::Enter);
    // sendEvent delivers the event before it returns, so the timer can be checked on the next line
    // without waiting.
    QCoreApplication::sendEvent(pen, &enter);
    EXPECT_FALSE(mediator->popupHideTimer()->isActive()) << "the pointer in the pop-up stops the timer";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(pen, &leave);
    EXPECT_FALSE(pen->isVisible()) << "leaving it hides it at once";

    // Untouched, it goes after 3000 ms; the timer hides only the pop-up shown last.
    click("m_pPenBtn");
    click("m_pEraserBtn");
    auto *eraser = popup<CEraserSelectWidget>();
    ASSERT_TRUE(eraser->isVisible());
    // The pen pop-up is shown behind the mediator's back. For the mediator the eraser pop-up
    // remains the last one shown, so the timer must hide that one and leave this.
    pen->show();
    // The limit of 5000 ms leaves two seconds beyond the timer's 3000 for a slow run.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !eraser->isVisible(); }, 5000));
    EXPECT_TRUE(pen->isVisible());
}

// A level is a font size in proportion to the page width, and the mediator keeps only the font. To
// mark a level when the pop-up opens, it has to work back from the font and the present width.
TEST_F(MediatorTools, TheTextPopupPreselectsTheLevelOfTheFontForThePageWidth)
{
    enter(QStringLiteral("1001"));
    click("m_pTextBtn");
    auto *text = popup<CTextSelectWidget>();
    ASSERT_NE(text, nullptr);
    // Level 2 is 18 points on a page 748 pixels wide.
    const QSize page = DataSingleton::Instance()->getPptSize();
    const double w = page.width();
    emit text->sig_sendTextSizeLevel(2);
    // On a page 748 wide this is exactly 18 points, and on one 1024 wide about 24.64. The font
    // grows with the page so that the text keeps its share of the width.
    EXPECT_NEAR(mediator->textFont().pointSizeF(), w * 18.0 / 748, 1e-9);
    EXPECT_EQ(window()->textFont(), mediator->textFont());
    // Setting the level on the pop-up reaches the mediator's font as well, here with 24 points for
    // level 3, so no signal needs to be emitted by hand.
    text->setLevel(3);
    EXPECT_NEAR(mediator->textFont().pointSizeF(), w * 24.0 / 748, 1e-9);
    // An unknown level keeps the font.
    emit text->sig_sendTextSizeLevel(7);
    EXPECT_NEAR(mediator->textFont().pointSizeF(), w * 24.0 / 748, 1e-9);

    // Shown again, the pop-up marks the font's level.
    text->setLevel(1);
    emit text->sig_sendTextSizeLevel(2);
    ASSERT_EQ(text->level(), 1) << "the signal alone does not move the pop-up's mark";
    click("m_pTextBtn");
    EXPECT_EQ(text->level(), 2);
    // A font made for another page width is no level of this one: the mark stays.
    DataSingleton::Instance()->setPptSize(QSize(page.width() - 200, page.height()));
    // The font is made while the page is 200 pixels narrower. With a page of 1000, level 3 then
    // gives about 25.67 points, while levels 2 and 3 at full width are about 24.06 and 32.09, so
    // neither matches.
    text->setLevel(3);
    // The width has to be restored before the click. At the narrow width the font would still be
    // level 3, and the case would not be tested.
    DataSingleton::Instance()->setPptSize(page);
    click("m_pTextBtn");
    EXPECT_EQ(text->level(), 3);
}

TEST_F(MediatorTools, TheMouseModeClosesTheTextInstrumentAndIsIgnoredOnTheWhiteboard)
{
    enter(QStringLiteral("1001"));
    click("m_pTextBtn");
    ASSERT_EQ(instruments(), QStringLiteral("9/9"));
    click("m_pPptClickBtn");
    // Mouse mode puts the pencil in place of the text instrument on both surfaces, so a click
    // meant for the page does not start a text entry.
    EXPECT_EQ(instruments(), QStringLiteral("3/3"));
    EXPECT_TRUE(window()->isPPtAreaCanClick());
    // The button is a toggle. The mode must be off again here, or the whiteboard check below would
    // not begin from a known state.
    click("m_pPptClickBtn");
    EXPECT_FALSE(window()->isPPtAreaCanClick());

    const qint64 mark = reportlog::mark();
    DataSingleton::Instance()->setBoardStatus(DataSingleton::BoardWhiteboard);
    click("m_pPptClickBtn");
    EXPECT_FALSE(window()->isPPtAreaCanClick()) << "on the whiteboard the page takes no clicks";
    // The ignored click still leaves one record. The mark was taken after the two courseware
    // clicks, so theirs are not in the list.
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("PPTMediator::slot_mouseBtnClicked")),
              QList<QString>{QStringLiteral("pptAreacanClicked")});
}

// The tools stay off between the request and its answer, on either board. The board decides only
// which request is sent, so the same steps run once for each.
TEST_F(MediatorTools, ClearingAllTurnsTheToolsOffUntilTheAnswer)
{
    for (const auto board : {DataSingleton::BoardCourseware, DataSingleton::BoardWhiteboard}) {
        SCOPED_TRACE(int(board));
        enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun, board);
        click("m_pClearAll");
        auto *clear = popup<CClearHandWritingWidget>();
        ASSERT_NE(clear, nullptr);
        const int since = service().nextSeq();
        emit clear->sig_clickQueryClearHandWriting();
        // The pop-up and the bar are checked right after the signal, before the test waits for the
        // request. During that wait the answer may arrive and enable the bar again.
        EXPECT_FALSE(clear->isVisible());
        EXPECT_FALSE(bar()->isEnabled());
        const int type = board == DataSingleton::BoardWhiteboard ? kodec::ADD_BOARD_PENCIL_REQ : kodec::PENCIL_REQ;
        const QJsonArray sent = requests(type, 1, since);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(testsupport::waitUntil([&] { return bar()->isEnabled(); }, 10000)) << "the answer brings them back";
        TearDown();
        SetUp();
    }
}

TEST_F(MediatorTools, FunctionKeysWithAndWithoutAToolBar)
{
    // The teacher's bar: F5 the pencil, F6 the eraser, F7 the clear pop-up at its button, F8 the
    // answer card only in a begun class.
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun);
    // Mouse mode is switched on first so that F5 has something to end. Bar and window each keep
    // their own flag for it, and both must be cleared.
    click("m_pPptClickBtn");
    ASSERT_TRUE(bar()->isPptAreaCanClick());
    emit window()->sig_shortcut_F5();
    EXPECT_EQ(instruments(), QStringLiteral("3/3"));
    EXPECT_FALSE(bar()->isPptAreaCanClick());
    EXPECT_FALSE(window()->isPPtAreaCanClick());
    emit window()->sig_shortcut_F6();
    EXPECT_EQ(instruments(), QStringLiteral("2/2"));
    emit window()->sig_shortcut_F7();
    auto *clear = popup<CClearHandWritingWidget>();
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    // One mark serves both presses of F8: nothing may follow it before the class begins, and
    // exactly one message after.
    const int mark = views->seen.size();
    emit window()->sig_shortcut_F8();
    EXPECT_TRUE(views->from(mark, {"abcdsettingdlgclicked"}).isEmpty());
    // Only the shared status is changed and no message is sent, so the key must read the status at
    // the moment it is pressed.
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    emit window()->sig_shortcut_F8();
    EXPECT_EQ(views->from(mark, {"abcdsettingdlgclicked"}).size(), 1);
    TearDown();
    SetUp();

    // The assistant of class type 1 has no tool bar: the keys tell the window only, leave the
    // surfaces' instruments and open no pop-up.
    enter(QStringLiteral("1002"));
    ASSERT_EQ(bar(), nullptr);
    const QString before = instruments();
    // The spy counts from its creation. Both keys are pressed after it, and the count of one shows
    // that only one of them selects a pen in the window.
    QSignalSpy penSelected(window(), &PPTWindow::sig_penSelected);
    emit window()->sig_shortcut_F6();
    emit window()->sig_shortcut_F7();
    EXPECT_EQ(penSelected.count(), 1);
    EXPECT_EQ(instruments(), before);
    EXPECT_TRUE(visiblePopups(topWidget).isEmpty());
}
