// Pictures of the courseware tool bar's pop-ups for a person to look at (build/tests/gallery, or
// TAVORA_GALLERY_DIR): the interactions menu of each class type and the question bank's
// push/record pop-up in both styles, in English with the program's translations.
#include <interactive/interactivewidget.h>
#include <quizdock/quesbankpushrecordwidget.h>

#include <corekit/datasingleton.h>

#include <testsupport/gallery.h>
#include <testsupport/widgetprobe.h>

#include <gtest/gtest.h>

namespace {

// The pop-up as it shows over the main window's ground.
QPixmap onGround(widgetprobe::Window &window, QWidget *popup)
{
    popup->move(10, 10);
    popup->show();
    widgetprobe::shot(popup);
    return window.grab(popup->geometry().adjusted(-6, -6, 6, 6));
}

TEST(InteractiveGallery, MenusAndTheQuestionBankPopup)
{
    gallery::Translation program(QStringLiteral("tavora_en_US"));
    gallery::Translation plugin(QStringLiteral("quizdock_en_US"));
    ASSERT_TRUE(program.loaded() && plugin.loaded());
    widgetprobe::Window window(QSize(400, 320), gallery::Backdrop);
    gallery::Sheet sheet(QStringLiteral("The interactions menu and the question-bank pop-up"), 1000);

    struct Menu
    {
        GlobalEnum::ClassType type;
        const char *caption;
        bool costreaming;
    };
    for (const Menu &m : {Menu{GlobalEnum::ClassTypeOpen, "open class", false},
                          Menu{GlobalEnum::ClassTypeOpen, "open class, co-streaming, phonetic off", true},
                          Menu{GlobalEnum::ClassTypeOVN, "class type 1", false},
                          Menu{GlobalEnum::ClassTypeOVS, "class type 2", false}}) {
        DataSingleton::Instance()->setClassType(m.type);
        const bool open = m.type == GlobalEnum::ClassTypeOpen;
        InteractiveWidget menu(m.type != GlobalEnum::ClassTypeOVS, open, &window, !open);
        menu.setFixedSize(253, m.type == GlobalEnum::ClassTypeOVS ? 80 : 230);
        if (m.costreaming) {
            menu.setLianmaiState(false);
            menu.setPhoneticEnabled(false);
            menu.setReadingQuestionEnabled(false);
        }
        sheet.add(QString::fromLatin1(m.caption), onGround(window, &menu));
    }
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVN);
    for (bool left : {true, false}) {
        QuesBankPushRecordWidget popup(left, &window);
        sheet.add(left ? QStringLiteral("question bank, left style") : QStringLiteral("question bank, right style"),
                  onGround(window, &popup));
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("interactions-menu"), sheet.finish()).isEmpty());
}

} // namespace
