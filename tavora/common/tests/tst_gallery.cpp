// Pictures of the shared widgets for a person to look at, in build/tests/gallery (or
// TAVORA_GALLERY_DIR): each widget on its own, and two sheets, the window chrome and the inputs,
// boxes and tips (the sheets are the pictures of docs/).
#include <common/animatedlabel.h>
#include <common/background.h>
#include <common/bglabel.h>
#include <common/buttongroup.h>
#include <common/cchattooltip.h>
#include <common/ccscrollbarwidget.h>
#include <common/classtitle.h>
#include <common/clineeidt.h>
#include <common/cradiusborderplaintextedit.h>
#include <common/crecordingframe_horizontal.h>
#include <common/crecordingframe_verticality.h>
#include <common/crejctupstagetooltip.h>
#include <common/ctexttooltip.h>
#include <common/kxcombobox.h>
#include <common/kxcomboboxex.h>
#include <common/kxlineedit.h>
#include <common/sliderbar.h>
#include <common/tabcontrol.h>
#include <common/textqtoolbutton.h>
#include <common/windowoperation.h>

#include "commontestsupport.h"

#include <corekit/commonconstants.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using commontest::testPicture;

namespace {

// Lets layouts, scroll bars and pending paints settle as they would on screen.
void settle()
{
    // The condition can never hold, so the wait runs to its limit of 60 and its result is not
    // needed.
    testsupport::waitUntil([] { return false; }, 60);
}

// Shows the widget, lets it settle and grabs it together with its children. The widget is still
// visible afterwards, and the test of the inputs relies on that when it asks for a scroll bar
// after the shot.
QPixmap shot(QWidget *widget)
{
    widget->show();
    settle();
    return widget->grab();
}

// A failed assertion leaves only this function, so the calling test goes on with its other
// pictures. For the same reason the function has to return void.
void save(const QString &name, const QPixmap &picture)
{
    const QString path = gallery::save(name, picture);
    ASSERT_FALSE(path.isEmpty()) << qPrintable(name);
    // The picture is read back from the file, so the check covers what a person will open. A
    // picture of nothing but the backdrop colour has no ink box and fails.
    EXPECT_TRUE(commontest::inkBox(QImage(path), [](const QColor &c) { return c != gallery::Backdrop; }).isValid())
        << qPrintable(name);
}

using gallery::Sheet;

// The box with its menu opened below it, as the user sees them.
QPixmap openBox(QWidget *box, const std::function<void()> &open)
{
    // Stays null if no menu comes up, which is what the callers' isNull() checks catch.
    QPixmap picture;
    QTimer poll;
    poll.setInterval(20);
    // The picture is taken from the timer, while open() is still running: the function returns as
    // soon as open() does, so a handler that had not run by then would leave nothing to return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null both when there is no popup and when the popup is not a menu; either
        // way the next tick looks again.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped before settle(), because the timer would otherwise fire again during that wait
        // and enter this handler a second time.
        poll.stop();
        settle();
        const QPixmap closed = box->grab();
        const QPixmap list = menu->grab();
        // As wide as the wider of the two and as high as both together: a box of 120 by 32 over a
        // list of 150 by 200 gives 150 by 232.
        picture = QPixmap(qMax(closed.width(), list.width()), closed.height() + list.height());
        // A new pixmap has undefined contents, and the area beside the narrower part is not
        // painted below, so it is cleared here.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, closed);
        painter.drawPixmap(0, closed.height(), list);
        painter.end();
        // Closing the menu is what lets an open() that waits for its menu return.
        menu->close();
    });
    poll.start();
    open();
    // Needed for the case where no menu was found and the handler never stopped the timer itself.
    poll.stop();
    return picture;
}

} // namespace

TEST(Gallery, TheWindowChrome)
{
    // Made before the widgets, so that they are built with client type 1; type 3 takes over
    // further down for the recording client's ground.
    commontest::ClientType teacher(1);
    Sheet sheet(QStringLiteral("Window chrome"), 1000);

    WindowOperation narrow;
    const QPixmap narrowShot = shot(&narrow);
    save(QStringLiteral("common-strip-narrow"), narrowShot);
    WindowOperation wide;
    // The button is switched on before the shot, which is the one difference from the narrow
    // strip.
    wide.showSettingButton(true);
    const QPixmap wideShot = shot(&wide);
    save(QStringLiteral("common-strip-wide"), wideShot);

    ClassTitle title(QStringLiteral("Grade 3 reading: The little boat"));
    const QPixmap titleShot = shot(&title);
    save(QStringLiteral("common-class-title"), titleShot);

    // The title band as the main window shows it: the ground, a bubble on its way up, the
    // title in the middle and the strip at the right.
    QWidget band;
    band.resize(900, 260);
    band.setAutoFillBackground(true);
    QPalette sky = band.palette();
    sky.setColor(QPalette::Window, QColor(0xcf, 0xee, 0xfb));
    band.setPalette(sky);
    auto *ground = new Background(900, 200, &band);
    // The ground is 200 high and starts 60 down, so it ends at the lower edge of the 260 high band
    // and leaves the top to the band's own colour.
    ground->move(0, 60);
    QList<AnimatedLabel *> bubbles = ground->findChildren<AnimatedLabel *>();
    // Checked because first() must not be called on an empty list.
    ASSERT_FALSE(bubbles.isEmpty());
    // The bubble is posed by hand: the index comes before adjustSize(), so that the size can
    // follow the picture chosen. It is shown explicitly because showing the band does not show a
    // child that was hidden.
    bubbles.first()->setCurrentIndex(30);
    bubbles.first()->adjustSize();
    bubbles.first()->move(120, 110);
    bubbles.first()->show();
    auto *bandTitle = new ClassTitle(QStringLiteral("Grade 3 reading: The little boat"), &band);
    // Centred by the width the title has with this text: a title 300 wide would start at 300 in
    // the 900 wide band.
    bandTitle->move((900 - bandTitle->width()) / 2, 2);
    auto *bandStrip = new WindowOperation(&band);
    bandStrip->showSettingButton(true);
    // The width is read after the settings button is switched on, so a strip that grows with it
    // still ends 8 short of the right edge; one 200 wide would start at 692.
    bandStrip->move(900 - bandStrip->width() - 8, 4);
    const QPixmap bandShot = shot(&band);
    save(QStringLiteral("common-title-band"), bandShot);

    commontest::ClientType recording(3);
    Background still(500, 160, nullptr);
    const QPixmap groundShot = shot(&still);
    save(QStringLiteral("common-background-narrow"), groundShot);

    // A corner of the recorded rectangle: one horizontal and one vertical piece.
    QWidget corner;
    corner.resize(140, 140);
    // Made as windows; like the main window, the owner takes them in as children.
    auto *top = new CRecordingFrame_Horizontal(nullptr);
    auto *left = new CRecordingFrame_Verticality(nullptr);
    // From here the corner owns both pieces and deletes them with itself. As children they are
    // also part of what grab() takes of the corner.
    top->setParent(&corner);
    left->setParent(&corner);
    // Both pieces start at (20, 20), so they meet there as the upper left corner; each is 100 long
    // and 4 thick, which keeps it inside the 140 by 140 widget.
    top->setViewGeometry(20, 20, 100, 4);
    left->setViewGeometry(20, 20, 4, 100);
    const QPixmap cornerShot = shot(&corner);
    save(QStringLiteral("common-recording-frame"), cornerShot);

    // The shots were kept so that the sheet can have its own order, with the whole band first and
    // its parts after it.
    sheet.add(QStringLiteral("The title band (client type 1)"), bandShot);
    sheet.add(QStringLiteral("Strip, narrow"), narrowShot);
    sheet.add(QStringLiteral("Strip, with settings"), wideShot);
    sheet.add(QStringLiteral("Class title"), titleShot);
    sheet.add(QStringLiteral("Recording frame corner"), cornerShot);
    sheet.add(QStringLiteral("Ground of the recording client"), groundShot);
    save(QStringLiteral("tavora-window-chrome"), sheet.finish());
}

TEST(Gallery, InputsBoxesAndTips)
{
    commontest::CoursewareArea area(QRect(0, 0, 400, 200));
    Sheet sheet(QStringLiteral("Inputs, boxes and tips"), 1000);
    QWidget window;
    window.setGeometry(0, 0, 900, 700);
    window.show();
    // The boxes open their menus from this window, so it has to be on screen first; the test ends
    // here if it does not get there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *box = new KXComboBox(&window, Qt::AlignLeft | Qt::AlignVCenter, QRect(12, 0, 120, 32),
                               testPicture(QStringLiteral("combo.png")));
    box->addItems({QStringLiteral("USB camera"), QStringLiteral("Built-in camera"), QStringLiteral("Document camera")});
    box->move(20, 20);
    // The window is already visible, and Qt does not show children that are added after that by
    // itself.
    box->show();
    const QPixmap boxShot = openBox(box, [&] { box->showMenu(); });
    // Without a menu there is no picture, and the test stops before an empty one is saved.
    ASSERT_FALSE(boxShot.isNull());
    save(QStringLiteral("common-combobox-open"), boxShot);

    QStringList draws;
    // Twelve entries against the three of the first box, so that this list is a long one.
    for (int i = 1; i <= 12; ++i)
        draws.append(QStringLiteral("Lucky draw %1").arg(i));
    auto *longBox = new KXComboBoxEx(&window, draws, 150, Qt::AlignLeft | Qt::AlignVCenter, QRect(12, 0, 120, 32),
                                     testPicture(QStringLiteral("combo.png")));
    longBox->move(220, 20);
    longBox->show();
    const QPixmap longShot = openBox(longBox, [&] { longBox->showMenu(); });
    ASSERT_FALSE(longShot.isNull());
    save(QStringLiteral("common-comboboxex-open"), longShot);

    CRadiusBorderPlainTextEdit notice(320, 90);
    notice.setLimit(500);
    // The text is below the limit of 500 characters, so it should fit whole, yet it is far too
    // long for a box of 320 by 90 and needs the scroll bar.
    notice.setPlainText(QStringLiteral(
        "Today we read the story of the little boat. Please open your books at page 12 and read the first two "
        "paragraphs aloud, then answer the three questions on the board. Raise your hand when you are ready, "
        "and the first five readers get a star. Homework: read the rest of the story at home with your family "
        "and draw the little boat on its way across the lake."));
    auto *editor = notice.findChild<QPlainTextEdit *>();
    ASSERT_NE(editor, nullptr);
    const QPixmap noticeShot = shot(&notice);
    // Asked only after the shot, because a child of a window that is not shown never counts as
    // visible.
    EXPECT_TRUE(editor->verticalScrollBar()->isVisible());
    save(QStringLiteral("common-text-input"), noticeShot);

    QWidget lines;
    lines.resize(300, 100);
    auto *account = new KXLineEdit(testPicture(QStringLiteral("line_edit.png")), &lines, QColor(0x25, 0x47, 0x5c), 15,
                                   QPoint(18, 2));
    account->setText(QStringLiteral("13800001234"));
    auto *password = new KXLineEdit(testPicture(QStringLiteral("line_edit.png")), &lines, QColor(0x25, 0x47, 0x5c), 15,
                                    QPoint(18, 2));
    // No text is set here, since a placeholder is painted only while the line is empty.
    password->setPlaceholderText(QStringLiteral("password"));
    // Both lines start at the upper left corner of their parent, so this one is moved down to keep
    // it from covering the account.
    password->move(0, 52);
    const QPixmap linesShot = shot(&lines);
    save(QStringLiteral("common-line-edits"), linesShot);

    SliderBar slider(testPicture(QStringLiteral("slider_bg.png")), testPicture(QStringLiteral("slider_fg.png")),
                     testPicture(QStringLiteral("slider_handle.png")));
    slider.setValue(0.6f);
    const QPixmap sliderShot = shot(&slider);
    save(QStringLiteral("common-slider"), sliderShot);

    TabControl tabs(QSize(360, 140), 10);
    tabs.resize(362, 180);
    QList<QWidget *> pages;
    // The pages are matched with the titles and widths of setTabs() by position, so the order here
    // has to be Members, Hands up, Blocked.
    for (const char *text : {"32 students in the room", "3 hands up", "nobody blocked"}) {
        auto *page = new QLabel(QString::fromLatin1(text));
        page->setAlignment(Qt::AlignCenter);
        pages.append(page);
    }
    tabs.setTabs({QStringLiteral("Members"), QStringLiteral("Hands up"), QStringLiteral("Blocked")}, {110, 110, 110},
                 pages, 10);
    tabs.setCurrentIndex(1);
    const QPixmap tabsShot = shot(&tabs);
    save(QStringLiteral("common-tab-control"), tabsShot);

    CCscrollBarWidget list(testPicture(QStringLiteral("scroll_bg.png")), 12, 12, 220, 200, Qt::Vertical);
    list.setScrollBarGeometry(208, 10, 6, 180);
    list.setScrollBarStyleSheet(UiStyle::ThinScrollBarStyle);
    // Six pages of 44 come to 264, more than the height of 200, so there is something to scroll.
    for (int i = 1; i <= 6; ++i) {
        auto *page = new QLabel(QStringLiteral("Page %1").arg(i));
        page->setFixedSize(180, 44);
        page->setAlignment(Qt::AlignCenter);
        page->setStyleSheet(QStringLiteral("background: white; border: 1px solid #c4d0d8; border-radius: 6px;"));
        // The key is the number padded with zeros to ten digits, 0000000001 for the first page, so
        // that keys sorted as text keep the order of the numbers; unpadded, 10 would come before
        // 2.
        list.addItemWidget(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), page);
    }
    const QPixmap listShot = shot(&list);
    save(QStringLiteral("common-scroll-container"), listShot);

    CTextToolTip tip;
    // The text goes in before the shot; the show() inside shot() changes nothing for a tip that is
    // already visible.
    tip.showTip(QStringLiteral("Drawing is on"), testPicture(QStringLiteral("tip.png")), 30);
    const QPixmap tipShot = shot(&tip);
    save(QStringLiteral("common-text-tooltip"), tipShot);
    CChatToolTip chatTip;
    chatTip.showTip(QStringLiteral("You are sending too fast"), 30);
    const QPixmap chatShot = shot(&chatTip);
    save(QStringLiteral("common-chat-tooltip"), chatShot);
    CRejctUpStageToolTip stageTip;
    stageTip.showTip(QStringLiteral("The student declined"), 30);
    const QPixmap stageShot = shot(&stageTip);
    save(QStringLiteral("common-stage-tooltip"), stageShot);

    QWidget buttons;
    buttons.resize(160, 56);
    const QString states[] = {QStringLiteral("pen_normal.png"), QStringLiteral("pen_hover.png"),
                              QStringLiteral("pen_pressed.png")};
    // Each button gets one picture for all three of its states, so the three looks stand side by
    // side whatever state the buttons are really in.
    for (int i = 0; i < 3; ++i) {
        auto *button = new TextQToolButton(QStringLiteral("Pen"), testPicture(states[i]), testPicture(states[i]),
                                           testPicture(states[i]), &buttons);
        // The buttons start at 0, 52 and 104, two apart, and the last ends at 154 inside the width
        // of 160.
        button->setGeometry(i * 52, 0, 50, 54);
    }
    const QPixmap buttonsShot = shot(&buttons);
    save(QStringLiteral("common-text-tool-buttons"), buttonsShot);

    sheet.add(QStringLiteral("Drop-down box, open"), boxShot);
    sheet.add(QStringLiteral("Long drop-down box, open"), longShot);
    sheet.add(QStringLiteral("Rounded text input"), noticeShot);
    sheet.add(QStringLiteral("Line edits over a picture"), linesShot);
    sheet.add(QStringLiteral("Tab control"), tabsShot);
    sheet.add(QStringLiteral("Scroll container"), listShot);
    sheet.add(QStringLiteral("Slider"), sliderShot);
    sheet.add(QStringLiteral("Text tool buttons"), buttonsShot);
    sheet.add(QStringLiteral("Text tip"), tipShot);
    sheet.add(QStringLiteral("Chat tip"), chatShot);
    sheet.add(QStringLiteral("Stage tip"), stageShot);
    save(QStringLiteral("tavora-shared-inputs"), sheet.finish());
}
