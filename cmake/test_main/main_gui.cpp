// Test entry point for widget tests: a QApplication on the display given by the environment.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Windows that tests left open (a dialog a feature showed and nobody answered) are hidden
// while the application still runs. Left to ~QApplication they are torn down after it has
// stopped keeping its list of modal windows: with two modal dialogs open, the focus hand-over
// of the second meets the freed window of the first, a crash after every test has passed.
// Hiding closes nothing and deletes nothing, so no owner meets a deleted widget later.
void hideOpenWindows()
{
    QList<QPointer<QWidget>> open;
    for (QWidget *window : QApplication::topLevelWidgets())
        open.append(window);
    for (const QPointer<QWidget> &window : open) { // a hide handler may delete another one
        if (window && window->isVisible())
            window->hide();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    hideOpenWindows();
    return result;
}
