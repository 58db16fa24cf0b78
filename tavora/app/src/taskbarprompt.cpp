// The taskbar prompt of the client type 3, which records the screen.
#include "startupsteps.h"

#include "dealtaskbarhiddenwidget.h"
#include "qdefapplication.h"
#include "taskbar.h"

namespace {

// No desktop here has a taskbar that the application-bar messages reach.
class AbsentTaskbar : public Taskbar
{
public:
    bool exists() const override { return false; }
    int state() const override { return 0; }
    void setState(int) override {}
};

} // namespace

Taskbar &Taskbar::system()
{
    static AbsentTaskbar taskbar;
    return taskbar;
}

namespace startup {

bool isTaskbarAutoHide(const Taskbar &taskbar)
{
    return !taskbar.exists() || taskbar.state() != 0;
}

void setTaskbarAutoHide(Taskbar &taskbar, bool autoHide)
{
    if (taskbar.exists())
        taskbar.setState(autoHide ? Taskbar::AutoHide : Taskbar::AlwaysOnTop);
}

bool promptTaskbarAutoHide(bool clientTypeThree, int &argc, char **argv, std::unique_ptr<QDefApplication> &app,
                           Taskbar &taskbar)
{
    if (!clientTypeThree || !taskbar.exists() || !isTaskbarAutoHide(taskbar))
        return true;
    ensureApplication(argc, argv, app);
    // Left to the end of the program once answered.
    auto *dialog = new DealTaskBarHiddenWidget(nullptr);
    switch (dialog->exec()) {
    case 0:
        setTaskbarAutoHide(taskbar, false);
        return true;
    case 1:
        QCoreApplication::quit();
        return false;
    default:
        return true;
    }
}

} // namespace startup
