// The screen mask: its owners, its window and a new instance after deleteInstance.
#include <corekit/kxmaskingctrl.h>

#include "widgetsupport.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

class MaskFixture : public ::testing::Test
{
protected:
    MaskFixture()
    {
        KXMaskingCtrl::deleteInstance();
        window.resize(400, 300);
    }
    ~MaskFixture() override { KXMaskingCtrl::deleteInstance(); }

    bool maskShown() { return !KXMaskingCtrl::getInstance(&window)->getMaskWidget()->isHidden(); }

    QWidget window;
};

} // namespace

TEST_F(MaskFixture, BuiltHiddenOverTheWholeWindow)
{
    KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(&window);
    ASSERT_NE(mask, nullptr);
    QWidget *widget = mask->getMaskWidget();
    EXPECT_EQ(widget->parentWidget(), &window);
    EXPECT_FALSE(widget->isWindow());
    EXPECT_TRUE(widget->isHidden());
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 400, 300));
    EXPECT_TRUE(widget->testAttribute(Qt::WA_TranslucentBackground));
    const QPixmap picture = static_cast<QLabel *>(widget)->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(picture.size(), QSize(400, 300));
    EXPECT_GT(picture.toImage().pixelColor(200, 150).alpha(), 0); // the image from the resource file

    // The mask keeps its size when the window grows.
    window.resize(800, 600);
    EXPECT_EQ(widget->size(), QSize(400, 300));
}

TEST_F(MaskFixture, OwnersKeepTheMaskShown)
{
    int a = 0, b = 0;
    struct Step
    {
        void *owner;
        bool show;
        bool shownAfter;
    };
    const std::vector<std::vector<Step>> sequences = {
        // Two owners: the first release keeps it, the second hides it.
        {{&a, true, true}, {&b, true, true}, {&a, false, true}, {&b, false, false}},
        // One owner twice is one entry.
        {{&a, true, true}, {&a, true, true}, {&a, false, false}},
        // A null owner hides it at once; the others stay registered.
        {{&a, true, true}, {&b, true, true}, {nullptr, false, false}, {&a, true, true}, {&a, false, true},
         {&b, false, false}},
        // An owner that is not registered changes nothing.
        {{&a, true, true}, {&b, false, true}, {&a, false, false}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        KXMaskingCtrl::deleteInstance();
        KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(&window);
        for (size_t i = 0; i < sequences[s].size(); ++i) {
            const Step &step = sequences[s][i];
            if (step.show)
                mask->showMasking(step.owner);
            else
                mask->hideMasking(step.owner);
            EXPECT_EQ(maskShown(), step.shownAfter) << "sequence " << s << " step " << i;
        }
    }
}

TEST_F(MaskFixture, OneInstanceUntilDeleted)
{
    QWidget other;
    other.resize(1000, 700);
    KXMaskingCtrl *first = KXMaskingCtrl::getInstance(&window);
    EXPECT_EQ(KXMaskingCtrl::getInstance(&other), first);
    EXPECT_EQ(KXMaskingCtrl::getInstance(nullptr), first);
    EXPECT_EQ(first->getMaskWidget()->parentWidget(), &window);

    KXMaskingCtrl::deleteInstance();
    EXPECT_EQ(KXMaskingCtrl::getInstance(nullptr), nullptr); // releasing never creates one
    KXMaskingCtrl *second = KXMaskingCtrl::getInstance(&other);
    EXPECT_EQ(second->getMaskWidget()->parentWidget(), &other);
    EXPECT_EQ(second->getMaskWidget()->size(), QSize(1000, 700));
    // The first mask widget stays with its window.
    EXPECT_EQ(window.findChildren<QLabel *>().size(), 1);
}

TEST_F(MaskFixture, RaisedAboveTheWindowsOtherChildren)
{
    KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(&window);
    auto *later = new QLabel(&window); // created after the mask: above it
    later->show();
    int owner = 0;
    mask->showMasking(&owner);
    EXPECT_EQ(window.children().last(), mask->getMaskWidget());
}
