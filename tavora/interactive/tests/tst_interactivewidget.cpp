// The interactions menu on a display of its own, under real clicks and pointer moves: its items
// and places by class type, its backgrounds, each item's signal, the co-streaming item's faces,
// the enable setters and the pointer.
#include <interactive/interactivewidget.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QMap>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QColor Ground(0x9a, 0xa6, 0xb0); // widgetprobe::Window's
const QColor Face(0xff, 0xff, 0xff);   // the backgrounds' panel

// The menu as the courseware tool bar makes it for the class type.
std::unique_ptr<InteractiveWidget> hostMenu(GlobalEnum::ClassType type, QWidget *parent)
{
    // The constructor isn't given the class type, so the type goes into the shared state before
    // the menu is built.
    DataSingleton::Instance()->setClassType(type);
    const bool open = type == GlobalEnum::ClassTypeOpen;
    // The flags are, in order, the notice item, the phonetic item and the arrow's side. The open
    // class gives true, true, false; OVS gives false, false, true; OVN gives true, false, true.
    auto menu = std::make_unique<InteractiveWidget>(type != GlobalEnum::ClassTypeOVS, open, parent, !open);
    menu->setFixedSize(253, type == GlobalEnum::ClassTypeOVS ? 80 : 230);
    menu->move(40, 40);
    menu->show();
    // The menu has both an owner here and a QWidget parent. It must be destroyed before that
    // parent, which would otherwise delete it too; a local in a test body is, since the window
    // belongs to the fixture.
    return menu;
}

// The built items by caption.
QMap<QString, ClickableLabel *> items(InteractiveWidget *menu)
{
    // Two items with the same caption would collapse into one entry. A caption that isn't built
    // yields a null pointer from value().
    QMap<QString, ClickableLabel *> found;
    for (ClickableLabel *item : menu->findChildren<ClickableLabel *>())
        found.insert(item->getNormalText(), item);
    return found;
}

// The point is in the item's own coordinates: x 25 is the middle of a 50 pixel item and still
// inside the 65 pixel one.
void clickItem(ClickableLabel *item)
{
    widgetprobe::click(item, QPoint(25, 20));
}

class InteractiveWidgetTest : public ::testing::Test
{
protected:
    // The class type outlives the test in the singleton, so it is put back for whichever test runs
    // next.
    void TearDown() override { DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN); }

    // A menu at (40, 40) of 253 x 230 ends near (293, 270), which leaves free ground to the right
    // and below for moving the pointer out.
    widgetprobe::Window window{QSize(400, 320)};
};

TEST_F(InteractiveWidgetTest, ItemsAndPlacesByClassType)
{
    struct Case
    {
        GlobalEnum::ClassType type;
        QMap<QString, QPoint> places;
    };
    // Columns stand 60 pixels apart and rows 80. "lianmai" starts at 13 instead of 20 because it
    // is 65 wide: 13 + 32 puts its middle at 45, the same as 20 + 25 for the items above it. The
    // open class has "answer" before "vote", the other two the reverse.
    const Case cases[] = {
        {GlobalEnum::ClassTypeOpen,
         {{"timer", {20, 12}}, {"answer", {80, 12}}, {"vote", {140, 12}}, {"phonetic", {200, 12}},
          {"reading question", {20, 92}}, {"notice", {80, 92}}, {"reward", {140, 92}}, {"Lucky", {200, 92}},
          {"lianmai", {13, 172}}}},
        {GlobalEnum::ClassTypeOVS, {{"timer", {10, 12}}, {"vote", {70, 12}}, {"answer", {130, 12}}, {"reward", {190, 12}}}},
        {GlobalEnum::ClassTypeOVN,
         {{"timer", {20, 12}}, {"vote", {80, 12}}, {"answer", {140, 12}}, {"reward", {200, 12}}, {"notice", {20, 92}}}},
    };
    for (const Case &c : cases) {
        auto menu = hostMenu(c.type, &window);
        const QMap<QString, ClickableLabel *> built = items(menu.get());
        QMap<QString, QPoint> places;
        for (auto it = built.cbegin(); it != built.cend(); ++it)
            places.insert(it.key(), it.value()->pos());
        // Comparing whole maps makes a missing, an extra and a misplaced item all fail here.
        EXPECT_EQ(places, c.places) << "class type " << c.type;
        for (ClickableLabel *item : items(menu.get()))
            EXPECT_EQ(item->width(), item->getNormalText() == QLatin1String("lianmai") ? 65 : 50);
    }

    // Class type 2 has none of the items the setters address.
    auto six = hostMenu(GlobalEnum::ClassTypeOVS, &window);
    // The calls must do nothing when their item was not built: no crash, and no other item
    // disabled in its place.
    six->setPhoneticEnabled(false);
    six->setReadingQuestionEnabled(false);
    six->setLianmaiEnabled(false);
    six->setLianmaiState(false);
    for (ClickableLabel *item : items(six.get()))
        EXPECT_TRUE(item->isEnabled());
}

// The background by the two item flags and the arrow's side: a panel with four rows or one, and
// its arrow on the right ("_left") or on the left.
TEST_F(InteractiveWidgetTest, BackgroundsByFlags)
{
    // The type stays fixed so that differences between the cases come from the constructor's flags
    // alone.
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
    struct Case
    {
        bool notice;
        bool phonetic;
        bool left;
        // Expected result, not an input: either item flag alone is enough for the tall panel.
        bool fourRows;
    };
    for (const Case &c : {Case{true, false, true, true}, Case{false, true, false, true}, Case{false, false, true, false},
                          Case{false, false, false, false}}) {
        InteractiveWidget menu(c.notice, c.phonetic, &window, c.left);
        menu.setGeometry(40, 40, 253, 230);
        menu.show();
        widgetprobe::shot(&menu);
        // The grabbed area is the menu's geometry, so the pixel positions below are in menu
        // coordinates.
        const QImage shot = window.grab(menu.geometry()).toImage(); // over the window's ground
        const std::string label = std::to_string(c.notice) + std::to_string(c.phonetic) + std::to_string(c.left);
        // The menu is 230 high in all cases, so with a one-row panel this point lies below the
        // panel.
        EXPECT_EQ(widgetprobe::near(shot.pixelColor(120, 200), Face), c.fourRows) << label;
        // Away from the arrow's height, the margin of the arrow's side shows the ground.
        EXPECT_EQ(widgetprobe::near(shot.pixelColor(250, 20), Face, 20), !c.left) << label;
        EXPECT_EQ(widgetprobe::near(shot.pixelColor(2, 20), Face, 20), c.left) << label;
        // The arrow sits at half the panel's height: 230 / 2 for four rows, 80 / 2 for one.
        const int mid = c.fourRows ? 115 : 40;
        EXPECT_TRUE(widgetprobe::near(shot.pixelColor(c.left ? 250 : 2, mid), Face, 20)) << label << " the arrow";
    }
}

TEST_F(InteractiveWidgetTest, EachItemClosesTheMenuAndEmitsItsSignal)
{
    auto menu = hostMenu(GlobalEnum::ClassTypeOpen, &window);
    using Signal = void (InteractiveWidget::*)();
    const QList<QPair<QString, Signal>> table = {
        {"timer", &InteractiveWidget::sig_countDownSettingDlgShow},
        {"vote", &InteractiveWidget::sig_abcdSettingDlgShow},
        {"answer", &InteractiveWidget::sig_answerSettingDlgShow},
        {"reward", &InteractiveWidget::sig_everyoneRewardSendDlgShow},
        {"notice", &InteractiveWidget::sig_noticeDlgShow},
        {"phonetic", &InteractiveWidget::sig_phoneticDlgShow},
        {"reading question", &InteractiveWidget::sig_readingQuestionReleaseDlgShow},
        {"Lucky", &InteractiveWidget::sig_luckyDrawDlgShow},
    };
    // QSignalSpy can't be copied, so the list holds pointers.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const auto &row : table)
        spies << std::make_shared<QSignalSpy>(menu.get(), row.second);
    for (int i = 0; i < table.size(); ++i) {
        // The previous click hid the menu, and it has to be visible again to be clicked.
        menu->show();
        bool hiddenWhenSignalled = false;
        // The slot runs during the emission, so it sees whether the menu was hidden before the
        // signal. It captures a local of this round and must be disconnected before the round
        // ends.
        const auto connection = QObject::connect(menu.get(), table[i].second, [&] { hiddenWhenSignalled = !menu->isVisible(); });
        clickItem(items(menu.get()).value(table[i].first));
        QObject::disconnect(connection);
        // Counts add up over the rounds. After the third click (i = 2) the first three spies hold
        // 1 and the other five 0, which catches a wrong signal as well as a repeated one.
        for (int j = 0; j < table.size(); ++j)
            EXPECT_EQ(spies[j]->count(), j <= i ? 1 : 0) << qPrintable(table[i].first) << " -> " << qPrintable(table[j].first);
        EXPECT_TRUE(hiddenWhenSignalled) << qPrintable(table[i].first);
    }
}

TEST_F(InteractiveWidgetTest, TheCoStreamingItemChangesItsFaceBeforeItSignals)
{
    auto menu = hostMenu(GlobalEnum::ClassTypeOpen, &window);
    ClickableLabel *lianmai = items(menu.get()).value("lianmai");
    ASSERT_NE(lianmai, nullptr);
    const QImage idle = lianmai->getIcon(ClickableLabel::NormalIcon)->toImage();
    const QImage ending = lianmai->getIcon(ClickableLabel::SelectedIcon)->toImage();
    // If the two pictures were equal, the face checks below would prove nothing.
    EXPECT_NE(idle, ending);
    auto face = [lianmai] { return lianmai->pixmap(Qt::ReturnByValue).toImage(); };

    QSignalSpy spy(menu.get(), &InteractiveWidget::sig_lianmaiBtnClicked);
    QList<bool> selectedWhenSignalled;
    QObject::connect(menu.get(), &InteractiveWidget::sig_lianmaiBtnClicked,
            [&] { selectedWhenSignalled << lianmai->getSelect(); });
    clickItem(lianmai);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_EQ(face(), ending);
    EXPECT_FALSE(menu->isVisible());
    menu->show();
    clickItem(lianmai);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_EQ(face(), idle);
    // At each emission the selection already matched the signal's argument.
    EXPECT_EQ(selectedWhenSignalled, QList<bool>({true, false}));

    // The setter's sense is opposite to the signal's: false shows the selected picture, which a
    // click announces with true.
    menu->setLianmaiState(false);
    EXPECT_EQ(face(), ending);
    menu->setLianmaiState(true);
    EXPECT_EQ(face(), idle);
}

TEST_F(InteractiveWidgetTest, EnableSettersAndTheReadingItemsFaces)
{
    auto menu = hostMenu(GlobalEnum::ClassTypeOpen, &window);
    const QMap<QString, ClickableLabel *> built = items(menu.get());
    struct Case
    {
        const char *caption;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"phonetic", [&](bool on) { menu->setPhoneticEnabled(on); }},
        {"reading question", [&](bool on) { menu->setReadingQuestionEnabled(on); }},
        {"lianmai", [&](bool on) { menu->setLianmaiEnabled(on); }},
    };
    QSignalSpy phonetic(menu.get(), &InteractiveWidget::sig_phoneticDlgShow);
    for (const Case &c : cases) {
        c.set(false);
        EXPECT_FALSE(built.value(c.caption)->isEnabled()) << c.caption;
        for (const QString &other : built.keys())
            EXPECT_EQ(built.value(other)->isEnabled(), other != QLatin1String(c.caption)) << c.caption << " / " << qPrintable(other);
        // Enabled again, or the next case would find a second item disabled.
        c.set(true);
        EXPECT_TRUE(built.value(c.caption)->isEnabled()) << c.caption;
    }
    menu->setPhoneticEnabled(false);
    clickItem(built.value("phonetic"));
    EXPECT_EQ(phonetic.count(), 0);
    EXPECT_TRUE(menu->isVisible());

    ClickableLabel *reading = built.value("reading question");
    const QImage normal = reading->getIcon(ClickableLabel::NormalIcon)->toImage();
    EXPECT_EQ(reading->getIcon(ClickableLabel::HoverIcon)->toImage(), normal);
    EXPECT_EQ(reading->getIcon(ClickableLabel::PressedIcon)->toImage(), normal);
    // The contrast shows that getIcon does tell the states apart, so the equal pictures above
    // belong to the reading item.
    EXPECT_NE(built.value("timer")->getIcon(ClickableLabel::HoverIcon)->toImage(),
              built.value("timer")->getIcon(ClickableLabel::NormalIcon)->toImage());
}

TEST_F(InteractiveWidgetTest, ThePointerInAndOut)
{
    auto menu = hostMenu(GlobalEnum::ClassTypeOVN, &window);
    QSignalSpy focus(menu.get(), &InteractiveWidget::sig_focusIn);
    for (int round = 1; round <= 2; ++round) {
        menu->show();
        // This class type has no third row, so both points are on bare panel. The second move
        // stays inside and must not signal again.
        widgetprobe::hover(menu.get(), QPoint(120, 200));
        widgetprobe::hover(menu.get(), QPoint(130, 205));
        EXPECT_TRUE(testsupport::waitUntil([&] { return focus.count() == round; })) << round;
        EXPECT_TRUE(menu->isVisible());
        widgetprobe::hover(&window, QPoint(380, 300));
        EXPECT_TRUE(testsupport::waitUntil([&] { return !menu->isVisible(); })) << round;
    }
    // Catches an extra signal that came after a round's wait had already ended.
    EXPECT_EQ(focus.count(), 2);
}

} // namespace
