/*
 * Takes a picture after a delay and hands it out through signalImagePrinted and, on request, the
 * clipboard. start stores the choices and starts the timer, whose timeout runs capture. The source
 * is a screen, the courseware widget or the recording rectangle. recordingScreenShot is asked in
 * both methods, so a class state that changes during the delay can change the source.
 */
#include <common/scroonshot.h>

#include <common/commonnotifications.h>

#include <app/notify.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QSound>
#include <QTimer>
#include <QWidget>

namespace corekit {

ScroonShot::ScroonShot(int delayMs, bool playSound)
    : m_pTimer(new QTimer)
    , m_pSound(new QSound(QCoreApplication::applicationDirPath() + QStringLiteral("/catch.wav")))
    , m_delayMs(delayMs)
    , m_playSound(playSound)
{
    m_pTimer->setSingleShot(true);
    connect(m_pTimer, &QTimer::timeout, this, &ScroonShot::capture);
}

ScroonShot::~ScroonShot()
{
    // deleteLater leaves the timer alive until the event loop runs; disconnected, it cannot call
    // capture in the meantime.
    m_pTimer->disconnect();
    m_pTimer->deleteLater();
    m_pTimer = nullptr;
    m_pSound->deleteLater();
    m_pSound = nullptr;
}

void ScroonShot::setPlaySound(bool playSound)
{
    m_playSound = playSound;
}

bool ScroonShot::recordingScreenShot() const
{
    const DataSingleton *data = DataSingleton::Instance();
    return m_wholeWindow && data->getClassType() == GlobalEnum::ClassTypeOpen
           && data->getClassRecordingMode() == GlobalEnum::RecordingFull;
}

void ScroonShot::start(bool toClipboard, bool wholeWindow)
{
    m_toClipboard = toClipboard;
    m_wholeWindow = wholeWindow;
    if (recordingScreenShot())
        notify::send<notify::DoScreenshot>(&m_wholeWindow);
    // Starting a running timer restarts it: two calls within the delay give one picture, with the
    // later choices.
    m_pTimer->start(m_delayMs);
}

void ScroonShot::capture()
{
    DataSingleton *data = DataSingleton::Instance();
    QPixmap picture;
    if (recordingScreenShot()) {
        QScreen *screen = data->getSecondScreen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    } else if (m_wholeWindow) {
        QWidget *courseware = data->m_pPptWidget;
        // With no courseware widget capture ends here, without sound, notification or signal.
        if (!courseware)
            return;
        picture = QPixmap(courseware->size());
        // Rendering the widget itself keeps windows that lie over it out of the picture.
        courseware->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    } else {
        const QRect area = data->getRectScreenRecording();
        picture = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    }

    if (m_toClipboard)
        QGuiApplication::clipboard()->setImage(picture.toImage());
    if (m_playSound)
        m_pSound->play();
    notify::send<notify::EndScreenshot>();

    // Captures nothing and looks the window up when it runs, so it does not depend on this object
    // still existing.
    QTimer::singleShot(m_delayMs, [] {
        if (QWidget *window = DataSingleton::Instance()->m_pTopWidget)
            window->activateWindow();
    });
    emit signalImagePrinted(picture);
}

} // namespace corekit
