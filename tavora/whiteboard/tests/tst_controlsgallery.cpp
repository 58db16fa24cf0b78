// Pictures of the floating controls for a person to look at (build/tests/gallery, or
// TAVORA_GALLERY_DIR): the tool bars of teacher and student in both class kinds, the page bars,
// the question controls in their states, a label strip and the text box, over a dark courseware
// ground, in English and in Chinese as the program shows them with its translation installed;
// one sheet of them all per language (the English one is the picture of docs/).
#include <whiteboard/cinterpptindexbtn.h>
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/defclickablelabel.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/pptrefreshbar.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar.h>
#include <whiteboard/ppttoolbar_six.h>
#include <whiteboard/texttool.h>
#include <whiteboard/toolbar.h>
#include <whiteboard/toolbar_six.h>

#include <testsupport/gallery.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both tests run the same series of controls through renderAll, once per translation. Each control
// is built by a small function that picture calls on a shared window; picture grabs it with a
// margin and deletes it, and keep saves the shot to its own file and adds it to the sheet. The
// sheet is saved last, when it holds all the shots. The tests check only that the translation
// loads and the pictures are saved: how a control looks is left to the viewer.
const QColor Courseware(0x3d, 0x4c, 0x58);
// The strip stands on the main window's light ground beside the teaching area.
const QColor WindowGround(0xd8, 0xe6, 0xea);

// The control made by the function, shown alone on the courseware ground with a margin.
QPixmap picture(widgetprobe::Window &window, const std::function<QWidget *(QWidget *)> &make)
{
    // The function must return a child of the window it is given, since the move and the grab
    // below both use that window's coordinates.
    QWidget *control = make(&window);
    control->move(16, 16);
    control->show();
    control->raise();
    // Pending events, such as posted layout requests, run before the size is read for the grab.
    QApplication::processEvents();
    // 16 pixels of ground remain on each side, so a control in the 700 pixel window can be up to
    // 668 pixels wide and high before the shot reaches past the window.
    const QPixmap shot = window.grab(QRect(0, 0, control->width() + 32, control->height() + 32));
    // The window serves many pictures, so a control left alive would show in the next one. The
    // pixmap is a copy and outlives it.
    delete control;
    return shot;
}

// A failed save marks the test as failed and names the picture, but the shot still goes on the
// sheet and the remaining controls are still drawn.
void keep(gallery::Sheet &sheet, const QString &name, const QString &caption, const QPixmap &shot)
{
    EXPECT_FALSE(gallery::save(name, shot).isEmpty()) << qPrintable(name);
    sheet.add(caption, shot);
}

void renderAll(const QString &language, const QString &sheetName)
{
    widgetprobe::Window window(QSize(700, 700), Courseware);
    gallery::Sheet sheet(QStringLiteral("The floating controls over the courseware (%1)").arg(language), 1200);
    const QString prefix = QStringLiteral("whiteboard-controls-%1-").arg(language);

    keep(sheet, prefix + "toolbar-teacher", QStringLiteral("teacher's tool bar, open class, mouse mode on"),
         picture(window, [](QWidget *parent) {
             // The first argument is 3 in the pictures captioned as a teacher's and 1 in those
             // captioned as a student's, here and in the other bars that take it.
             auto *bar = new ToolBar(3, ClassroomKind{3, 3, 1}, parent);
             bar->setPptAreaCanClick(true);
             return bar;
         }));
    keep(sheet, prefix + "toolbar-granted", QStringLiteral("granted drawing rights"), picture(window, [](QWidget *parent) {
             auto *bar = new ToolBar(1, ClassroomKind{1, 1, 1}, parent);
             bar->showStuItems(true, true);
             return bar;
         }));
    keep(sheet, prefix + "toolbar-six-teacher", QStringLiteral("six-seat teacher, unread chat"),
         picture(window, [](QWidget *parent) {
             auto *bar = new ToolBar_Six(3, ClassroomKind{2, 3, 1}, parent);
             bar->setStuManagementState(1);
             bar->showChatRedDot();
             return bar;
         }));
    keep(sheet, prefix + "toolbar-six-student", QStringLiteral("six-seat student, granted"),
         picture(window, [](QWidget *parent) {
             auto *bar = new ToolBar_Six(1, ClassroomKind{2, 3, 1}, parent);
             bar->showStuItems(true, true);
             return bar;
         }));
    // Built with the same arguments as the granted student above but without showStuItems, so the
    // two pictures differ by that call alone.
    keep(sheet, prefix + "toolbar-six-plain", QStringLiteral("six-seat student"), picture(window, [](QWidget *parent) {
             return new ToolBar_Six(1, ClassroomKind{2, 3, 1}, parent);
         }));
    keep(sheet, prefix + "pagebar-teacher", QStringLiteral("page bar, teacher"), picture(window, [](QWidget *parent) {
             return new PPTToolBar(3, parent);
         }));
    keep(sheet, prefix + "pagebar-student", QStringLiteral("page bar, student"), picture(window, [](QWidget *parent) {
             return new PPTToolBar(1, parent);
         }));
    keep(sheet, prefix + "pagebar-six", QStringLiteral("six-seat page bar, page 3 of 12"),
         picture(window, [](QWidget *parent) {
             auto *bar = new PPTToolBar_Six(parent);
             // The page count goes in first, so page 3 already lies within the 12 pages when it is
             // set.
             bar->setMaxPage(12);
             bar->setPage(3);
             return bar;
         }));
    keep(sheet, prefix + "gobar", QStringLiteral("go-to-page bar"), picture(window, [](QWidget *parent) {
             auto *bar = new PPTGoIndexToolBar(parent);
             bar->setMaxPage(24, true);
             bar->setPage(7);
             return bar;
         }));
    keep(sheet, prefix + "refresh", QStringLiteral("refresh bar"), picture(window, [](QWidget *parent) {
             return new PPTRefreshBar(parent);
         }));
    keep(sheet, prefix + "thumbnails", QStringLiteral("thumbnails switch, off and on"),
         picture(window, [](QWidget *parent) {
             // picture handles a single widget, so a plain container carries both switches;
             // showing it shows them, and deleting it deletes them.
             auto *pair = new QWidget(parent);
             // Without a layout the container does not grow with its children, and it clips them:
             // the second switch, at x 28, has 18 of the 46 pixels.
             pair->resize(46, 50);
             new PPTThumbViewBtn(pair);
             auto *on = new PPTThumbViewBtn(pair);
             on->setSelect(true);
             on->move(28, 0);
             return pair;
         }));
    const char *states[] = {"disabled", "ready", "publishing"};
    // State 0 keeps the button as constructed; states 1 and 2 each make one call on a fresh
    // button, so publishing is set here without enabling first.
    for (int state = 0; state < 3; ++state) {
        keep(sheet, prefix + "publish-" + states[state], QStringLiteral("publish button, %1").arg(states[state]),
             picture(window, [state](QWidget *parent) {
                 auto *publish = new PPTPublishQuesWid(parent);
                 if (state == 1)
                     publish->setPublishEnabled(true);
                 if (state == 2)
                     publish->setPublishing(true);
                 return publish;
             }));
    }
    keep(sheet, prefix + "question-row", QStringLiteral("question row, 2 of 4 chosen"), picture(window, [](QWidget *parent) {
             auto *row = new PPTInteractiveQuestionIndexWidget(parent);
             row->setQuestionCount(4);
             // Emits the row's own signal with 2 instead of clicking a button. The count is set
             // before it, so 2 is within the four questions.
             emit row->sig_clickIndexBtn(2);
             return row;
         }));
    widgetprobe::Window ground(QSize(200, 600), WindowGround);
    keep(sheet, prefix + "label-strip", QStringLiteral("label strip: board and three files"),
         picture(ground, [](QWidget *parent) {
             // A static call, so it acts on the class and not on one strip. It comes before the
             // strip is built, and runs again for the second language in the same process.
             CWhiteboardAndCoursewareSwitch::resetLabelLimit();
             auto *strip = new CWhiteboardAndCoursewareSwitch(430, DataSingleton::BoardCourseware, parent, true);
             strip->addLabel(1, QStringLiteral("a"), QStringLiteral("Fractions.pptx"), 1, 0, 0);
             strip->addLabel(1, QStringLiteral("b"), QStringLiteral("Quiz.pdf"), 1, 0, 0);
             strip->addLabel(1, QStringLiteral("c"), QStringLiteral("Decimals.pptx"), 1, 0, 0);
             // Repeats the id b with an empty name and 0 where the others pass 1; the caption
             // still counts three files, so this is not a fourth one.
             strip->addLabel(1, QStringLiteral("b"), QString(), 0, 0, 0);
             return strip;
         }));
    keep(sheet, prefix + "text-box", QStringLiteral("text box with its handle, cancel and corner"),
         picture(window, [](QWidget *parent) {
             // Built without a parent and given one afterwards. setParent leaves a widget hidden,
             // but picture shows it anyway.
             auto *tool = new TextTool;
             tool->setParent(parent);
             tool->resize(300, 150);
             QFont font(QStringLiteral("DejaVu Sans"));
             // A pixel size, not a point size, keeps the text height independent of the screen's
             // resolution.
             font.setPixelSize(22);
             tool->beginEdit(QPoint(10, 10), font, QColor(255, 214, 74), QSize(280, 150));
             // The text is put straight into the editor inside the tool, after beginEdit, so the
             // editor has to exist by then.
             tool->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("x = 3/4 + 1/8"));
             return tool;
         }));
    EXPECT_FALSE(gallery::save(sheetName, sheet.finish()).isEmpty());
}

} // namespace

TEST(ControlsGallery, EveryControlInEnglish)
{
    // A named object, so the translation lasts until the test ends and covers every control
    // renderAll builds.
    gallery::Translation english(QStringLiteral("tavora_en_US"));
    // Stops here if loading fails, before any untranslated picture is saved under this language's
    // name.
    ASSERT_TRUE(english.loaded());
    renderAll(QStringLiteral("en"), QStringLiteral("tavora-whiteboard-controls"));
}

TEST(ControlsGallery, EveryControlInChinese)
{
    gallery::Translation chinese(QStringLiteral("tavora_zh_CN"));
    ASSERT_TRUE(chinese.loaded());
    // The sheet has its own name and the single pictures carry zh in theirs, so this run does not
    // overwrite the English ones.
    renderAll(QStringLiteral("zh"), QStringLiteral("tavora-whiteboard-controls-zh"));
}
