// The image button: signal order, shown pixmaps per state, ownership, selection and disabling.
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include "widgetsupport.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using widgetsupport::CountingPixmap;
using widgetsupport::mouse;

namespace {

// A label with a distinct pixmap per slot, and a log of its signals.
class LabelFixture : public ::testing::Test
{
protected:
    // GoogleTest builds a fresh fixture for each test, so the label is new and the log starts
    // empty. The signals are connected here, before a test can send any event, so nothing the
    // label emits afterwards is missed.
    void SetUp() override
    {
        // The label has no parent, so the fixture owns it and TearDown deletes it.
        label = new ClickableLabel(nullptr, false);
        record(&ClickableLabel::click, "click");
        record(&ClickableLabel::hovering, "hovering");
        record(&ClickableLabel::enter, "enter");
        record(&ClickableLabel::leaved, "leaved");
        record(&ClickableLabel::showtooltip, "showtooltip");
        record(&ClickableLabel::pressed, "pressed");
        record(&ClickableLabel::released, "released");
    }
    // Deleting a null pointer does nothing. The ownership test relies on that when it deletes the
    // label itself and sets the member to null.
    void TearDown() override { delete label; }

    // The lambda takes no parameters, so Qt drops whatever arguments a signal carries and one
    // helper serves them all. It keeps only the pointer to the name, so callers must pass a string
    // that outlives the connection, such as a literal.
    template <typename Signal>
    void record(Signal signal, const char *name)
    {
        QObject::connect(label, signal, [this, name] { log.emplace_back(name); });
    }

    // Seven pixmaps; a null colour leaves the slot empty.
    void setAll(std::vector<QColor> colours)
    {
        // The array order is the argument order of setIcons: normal, hover, pressed, selected,
        // selected hover, selected pressed, disabled.
        QPixmap *p[7] = {};
        // The loop reads colours[0] to colours[6] unchecked, so callers must pass seven entries.
        // Each slot also gets its own edge length, 10 for the first up to 16 for the last, so the
        // size of the label tells which pixmap set it.
        for (int i = 0; i < 7; ++i)
            p[i] = colours[i].isValid() ? new CountingPixmap(colours[i], 10 + i) : nullptr;
        // The label takes over the pixmaps; the fixture must not delete them.
        label->setIcons(p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    }

    // One corner pixel is enough because the pixmaps are of one colour. With no pixmap set the
    // result is an invalid colour, which equals none of the slot colours.
    QColor shown() const
    {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
    }

    // The button is passed twice: as the one that changed and as the one held down. A release
    // passes no held button, as Qt reports it once the button is up.
    void press(Qt::MouseButton b = Qt::LeftButton) { mouse(label, QEvent::MouseButtonPress, b, b, QPoint(2, 2)); }
    void release(Qt::MouseButton b = Qt::LeftButton, QPoint at = QPoint(2, 2))
    {
        mouse(label, QEvent::MouseButtonRelease, b, Qt::NoButton, at);
    }
    // Swapping with an empty vector returns the log and clears it in one step, so the next
    // comparison sees only signals emitted since this call.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    ClickableLabel *label = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The slot colours differ by one step of red, enough for an exact comparison. None is default
// constructed and therefore invalid, which setAll turns into a null pixmap pointer.
const QColor Normal(1, 0, 0), Hover(2, 0, 0), Pressed(3, 0, 0), Selected(4, 0, 0), SelectedHover(5, 0, 0),
    SelectedPressed(6, 0, 0), Disabled(7, 0, 0), None;

} // namespace

// Walks one full cycle of enter, press, release and leave, taking the log after each step so that
// the order within a step and the step itself are both fixed.
TEST_F(LabelFixture, SignalOrderAndStatePixmaps)
{
    setAll({Normal, Hover, Pressed, Selected, SelectedHover, SelectedPressed, Disabled});
    EXPECT_EQ(shown(), Normal);
    EXPECT_EQ(label->size(), QSize(10, 10)); // the normal pixmap's size

    widgetsupport::enter(label);
    EXPECT_EQ(take(), (Log{"hovering", "enter"}));
    EXPECT_EQ(shown(), Hover);
    press();
    EXPECT_EQ(take(), (Log{"pressed"}));
    EXPECT_EQ(shown(), Pressed);
    release(Qt::LeftButton, QPoint(500, 500)); // released outside: still a click
    EXPECT_EQ(take(), (Log{"released", "click"}));
    EXPECT_EQ(shown(), Normal); // rest pixmap although the pointer is still over it
    widgetsupport::leave(label);
    EXPECT_EQ(take(), (Log{"leaved"}));

    // Right release changes nothing; middle release shows the rest state and emits nothing.
    widgetsupport::enter(label);
    // Drops the signals of the second enter, so that the empty log checked below speaks for the
    // right and middle buttons alone.
    take();
    release(Qt::RightButton);
    EXPECT_EQ(shown(), Hover);
    press(Qt::MiddleButton);
    release(Qt::MiddleButton);
    EXPECT_EQ(shown(), Normal);
    EXPECT_TRUE(take().empty());

    // The event is sent straight to the label, without waiting for the tooltip delay. Although a
    // tooltip text is set, the label answers with its signal, reports the event as handled and
    // shows no tooltip.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    label->setToolTip(QStringLiteral("not shown"));
    EXPECT_TRUE(QCoreApplication::sendEvent(label, &tip));
    EXPECT_EQ(take(), (Log{"showtooltip"}));
    EXPECT_FALSE(QToolTip::isVisible());
}

// The local point (3, 4) and the global point (303, 404) differ, so reporting the local one would
// fail.
TEST_F(LabelFixture, MovesReportTheGlobalPosition)
{
    QPoint reported;
    QObject::connect(label, &ClickableLabel::mouseMove, [&](QPoint p) { reported = p; });
    widgetsupport::mouseAt(label, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(3, 4), QPoint(303, 404));
    EXPECT_EQ(reported, QPoint(303, 404));
}

// With the other six slots empty, hover and press fall back to the normal pixmap, while the
// signals are the same as with a full set.
TEST_F(LabelFixture, OnlyANormalPixmapServesEveryState)
{
    setAll({Normal, None, None, None, None, None, None});
    widgetsupport::enter(label);
    EXPECT_EQ(shown(), Normal);
    press();
    EXPECT_EQ(shown(), Normal);
    release();
    EXPECT_EQ(take(), (Log{"hovering", "enter", "pressed", "released", "click"}));
}

// The log is taken once at the end, so it covers the whole sequence: hovering, pressed, released
// and click must all be absent.
TEST_F(LabelFixture, ANonClickableLabelOnlyReportsEnterAndLeave)
{
    setAll({Normal, Hover, Pressed, None, None, None, None});
    label->setClickable(false);
    widgetsupport::enter(label);
    EXPECT_EQ(shown(), Normal);
    press();
    EXPECT_EQ(shown(), Normal);
    release();
    label->changeIcon(ClickableLabel::NormalIcon, new CountingPixmap(Selected)); // to see the leave
    widgetsupport::leave(label);
    EXPECT_EQ(shown(), Selected);
    EXPECT_EQ(take(), (Log{"enter", "leaved"}));
}

// CountingPixmap::alive is shared by all such pixmaps, so the test compares against the value read
// at its start and not against zero.
TEST_F(LabelFixture, OwnershipOfThePixmaps)
{
    const int before = CountingPixmap::alive;
    auto *a = new CountingPixmap(Normal);
    auto *b = new CountingPixmap(Hover);
    label->setIcons(a, b, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Setting the same pointers again must not delete them first, or the label would hold dangling
    // pointers.
    label->setIcons(a, b, nullptr, nullptr, nullptr, nullptr, nullptr); // the same pointers: kept
    EXPECT_EQ(CountingPixmap::alive, before + 2);
    EXPECT_EQ(label->getIcon(ClickableLabel::NormalIcon), a);
    EXPECT_EQ(label->getIcon(ClickableLabel::HoverIcon), b);
    EXPECT_EQ(label->getIcon(ClickableLabel::IconType(6)), nullptr);

    // Two pixmaps go and one comes, so the count falls from before + 2 to before + 1.
    label->setIcons(new CountingPixmap(Selected), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CountingPixmap::alive, before + 1); // a and b deleted

    // changeIcon of the hover state takes effect at the next hover only.
    label->changeIcon(ClickableLabel::HoverIcon, new CountingPixmap(Hover));
    // The second call deletes the hover pixmap set by the first, leaving one normal and one hover
    // pixmap: before + 2.
    label->changeIcon(ClickableLabel::HoverIcon, new CountingPixmap(Pressed));
    EXPECT_EQ(CountingPixmap::alive, before + 2);
    EXPECT_EQ(shown(), Selected);
    widgetsupport::enter(label);
    EXPECT_EQ(shown(), Pressed);

    // A pixmap given to two slots by mistake is deleted once.
    auto *twice = new CountingPixmap(Disabled);
    // Both earlier pixmaps are deleted and the new one counts once although two slots hold it,
    // hence before + 1. The deletion of the label below must then free it a single time to come
    // back to the starting count.
    label->setIcons(twice, twice, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CountingPixmap::alive, before + 1);

    // Painted icons go through the virtual destructor as well.
    delete label;
    // Without this TearDown would delete the label a second time.
    label = nullptr;
    EXPECT_EQ(CountingPixmap::alive, before);
}

TEST_F(LabelFixture, ANullNormalPixmapKeepsPictureAndSize)
{
    setAll({Normal, None, None, None, None, None, None});
    // A size that no pixmap here has, so that any resize done by setIcons would show.
    label->resize(33, 44);
    label->setIcons(nullptr, new CountingPixmap(Hover), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(shown(), Normal); // the label keeps its copy of the picture it showed
    EXPECT_EQ(label->size(), QSize(33, 44));

    // A path that does not load still gives an (empty) pixmap.
    label->setIcons(QStringLiteral(":/res/no/such/image.png"), QString(), QString(), QString(), QString(), QString(),
                    QString());
    ASSERT_NE(label->getIcon(ClickableLabel::NormalIcon), nullptr);
    EXPECT_TRUE(label->getIcon(ClickableLabel::NormalIcon)->isNull());
    // A pixmap that failed to load measures 0 x 0, and the label takes that size because the slot
    // itself is not null.
    EXPECT_EQ(label->size(), QSize(0, 0));
}

// The selected hover slot is left empty on purpose of the fallback check, while the selected
// pressed slot is filled, so both ways of choosing a pixmap in the selected state are covered.
TEST_F(LabelFixture, SelectionUsesTheSelectedSet)
{
    setAll({Normal, Hover, Pressed, Selected, None, SelectedPressed, None});
    EXPECT_FALSE(label->getSelect());
    label->setSelect(true);
    EXPECT_TRUE(label->getSelect());
    EXPECT_EQ(shown(), Selected);
    widgetsupport::enter(label);
    EXPECT_EQ(shown(), Selected); // no selected hover pixmap: the selected one, not the normal one
    press();
    EXPECT_EQ(shown(), SelectedPressed);
    release();
    EXPECT_EQ(shown(), Selected);
    EXPECT_TRUE(label->getSelect()); // a click does not change the selection

    label->update(); // always the unselected normal pixmap
    EXPECT_EQ(shown(), Normal);
    label->setSelect(false);
    EXPECT_EQ(shown(), Normal);
    widgetsupport::enter(label);
    EXPECT_EQ(shown(), Hover);

    // Select mode from the constructor.
    ClickableLabel modeOn(nullptr, true);
    modeOn.setIcons(new QPixmap(widgetsupport::solid(4, 4, Normal)), nullptr, nullptr,
                    new QPixmap(widgetsupport::solid(4, 4, Selected)), nullptr, nullptr, nullptr);
    modeOn.setSelect(true);
    EXPECT_EQ(modeOn.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), Selected);
}

// While disabled, entering must not bring up the hover pixmap. Enabling again returns to the rest
// pixmap of the current selection: normal first, then selected after setSelect(true).
TEST_F(LabelFixture, DisablingShowsTheDisabledPixmap)
{
    setAll({Normal, Hover, Pressed, Selected, SelectedHover, SelectedPressed, Disabled});
    label->setEnabled(false);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_EQ(shown(), Disabled);
    widgetsupport::enter(label);
    EXPECT_EQ(shown(), Disabled);
    label->setEnabled(true);
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(shown(), Normal);

    label->setSelect(true);
    label->setDisabled(true);
    EXPECT_EQ(shown(), Disabled);
    label->setDisabled(false);
    EXPECT_EQ(shown(), Selected);

    // Enabling through the widget itself leaves the pixmap alone.
    static_cast<QWidget *>(label)->setEnabled(false);
    // QWidget::setEnabled is not virtual, so the call through the base pointer bypasses the
    // label's own version and with it the change of pixmap.
    EXPECT_EQ(shown(), Selected);

    // Without a disabled pixmap the shown picture stays.
    ClickableLabel plain;
    plain.setIcons(new QPixmap(widgetsupport::solid(4, 4, Normal)), new QPixmap(widgetsupport::solid(4, 4, Hover)),
                   nullptr, nullptr, nullptr, nullptr, nullptr);
    // A hover pixmap exists here, so the check also shows that a disabled label ignores it on
    // enter.
    plain.setDisabled(true);
    widgetsupport::enter(&plain);
    EXPECT_EQ(plain.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), Normal);
}

TEST_F(LabelFixture, CaptionsOfPaintedIcons)
{
    // Only three paths are filled in; the pressed slot must then stay null, as checked below.
    ClickableLabel::IconPaths paths;
    paths.normal = widgetsupport::solidFile(QStringLiteral("n.png"), 60, 20, QColor(200, 200, 200));
    paths.hover = widgetsupport::solidFile(QStringLiteral("h.png"), 60, 20, QColor(220, 220, 220));
    paths.selected = widgetsupport::solidFile(QStringLiteral("s.png"), 60, 20, QColor(180, 180, 180));
    const QString background = widgetsupport::solidFile(QStringLiteral("bg.png"), 80, 30, QColor(0, 0, 255));
    QPoint backgroundPos(0, 0);
    const ClickableLabel::TextInfo text{QStringLiteral("Tab"), QPoint(0, 0), 10, 80, 30, QColor(0, 0, 0)};
    // The picture goes to (10, 5) in an icon of 80 x 30. Being 60 x 20, it covers x 10 to 69 and y
    // 5 to 24, and the pixels probed below are chosen by that.
    label->setTextIconsAndBackGround(paths, ClickableLabel::IconInfo{10, 5, 80, 30}, text, background,
                                     &backgroundPos, Qt::AlignHCenter);

    EXPECT_EQ(label->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(label->getNormalText(), QStringLiteral("Tab"));
    EXPECT_EQ(label->size(), QSize(80, 30));
    // These pointers are borrowed; the label still owns the icons. The normal one is used again
    // after the underline call, which repaints the icon in place and does not replace it.
    auto *normal = dynamic_cast<ButtonIcon *>(label->getIcon(ClickableLabel::NormalIcon));
    auto *selected = dynamic_cast<ButtonIcon *>(label->getIcon(ClickableLabel::SelectedIcon));
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(label->getIcon(ClickableLabel::PressedIcon), nullptr);
    // The background only under the selected states.
    EXPECT_EQ(normal->toImage().pixelColor(1, 1).alpha(), 0);
    // The point (1, 1) lies outside the picture, so it shows the background or nothing; (11, 6)
    // lies just inside it.
    EXPECT_EQ(selected->toImage().pixelColor(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(normal->toImage().pixelColor(11, 6), QColor(200, 200, 200));

    // Colour and underline operations repaint the painted icon and show the normal one again.
    label->setSelect(true);
    // Row 28 is below the picture, which ends at row 24, so this pixel of the normal icon is
    // transparent unless the line is drawn. The label was showing the selected icon, so finding
    // red also proves the switch back to the normal one.
    label->setUnderLine(ClickableLabel::NormalIcon, QPoint(0, 28), 80, 1, QColor(255, 0, 0));
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage().pixelColor(40, 28), QColor(255, 0, 0));
    label->setUnderLineVisible(ClickableLabel::IconType(42), false); // out of range: the normal icon
    EXPECT_EQ(normal->toImage().pixelColor(40, 28).alpha(), 0);
    label->setBackgroundColor(ClickableLabel::NormalIcon, QColor(0, 255, 0));
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage().pixelColor(1, 1), QColor(0, 255, 0));

    const ClickableLabel::TextInfo other{QStringLiteral("Other"), QPoint(0, 0), 10, 80, 30, QColor(0, 0, 0)};
    label->setText(other, ClickableLabel::NormalIcon, true, Qt::AlignLeft);
    EXPECT_EQ(label->getNormalText(), QStringLiteral("Other"));

    // Plain pixmaps have no caption: only the normal pixmap is shown again.
    ClickableLabel plain;
    plain.setIcons(new QPixmap(widgetsupport::solid(4, 4, Normal)), new QPixmap(widgetsupport::solid(4, 4, Hover)),
                   nullptr, nullptr, nullptr, nullptr, nullptr);
    widgetsupport::enter(&plain);
    // Entering has brought up the hover pixmap, so seeing the normal one afterwards proves that
    // the call showed it again even though there was no caption to colour.
    plain.setTextColor(ClickableLabel::NormalIcon, QColor(9, 9, 9));
    EXPECT_EQ(plain.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), Normal);
    // The tags must come back unchanged and the format must be plain text, so that a caption is
    // never read as rich text.
    plain.setText(QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(plain.getNormalText(), QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(plain.textFormat(), Qt::PlainText);
}
