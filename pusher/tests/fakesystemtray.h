// A system tray on the test's display, as far as a program can tell: the owner of the tray
// selection, which notes the dock requests of the tray icons that programs show (it embeds none).
#pragma once

#include <QList>

class FakeSystemTray
{
public:
    // Takes the tray selection of screen 0 on the display of the environment.
    FakeSystemTray();
    ~FakeSystemTray();
    FakeSystemTray(const FakeSystemTray &) = delete;
    FakeSystemTray &operator=(const FakeSystemTray &) = delete;

    bool isOwner() const { return m_owner; }
    // Reads what came; the windows that asked to be docked so far, in order.
    QList<unsigned long> dockRequests();

private:
    void *m_display = nullptr; // Display*
    unsigned long m_window = 0;
    bool m_owner = false;
    QList<unsigned long> m_docked;
};
