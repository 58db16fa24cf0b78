// The pusher's status window.
#include <pusher/floatwidget.h>

#include <pusher/pusherrules.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>

namespace {

const QColor Ground(144, 144, 144, 180);
constexpr int kDetailsWidth = 55; // the CPU and memory lines' extra width, and the move left
constexpr int kLineHeight = 21;
constexpr int kStatusPixels = 12;
constexpr int kWaitingPixels = 20;

// The size is in pixels, not points, so the text keeps its proportion to a window that is also
// measured in pixels.
QFont statusFont(int pixelSize)
{
    QFont font(UiStyle::DefaultFontFamily);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// The base size is settled here for the window's whole life; changing the details flag later
// affects the text only. The flags are passed along when the parent is changed, because setParent
// without them would turn the window into an embedded child.
FloatWidget::FloatWidget(QWidget *parent, bool showDetails)
    : QWidget(parent)
    , m_baseSize(135, showDetails ? 90 : 70)
    , m_showDetails(showDetails)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(m_baseSize);
    // A window of the desktop, whoever made it.
    setParent(QApplication::desktop(), windowFlags());
    // This needs the resize above, since width() enters the position: an available width of 1920
    // gives x = 1920 - 135 = 1785.
    move(QGuiApplication::primaryScreen()->availableGeometry().width() - width(), 90);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

FloatWidget::~FloatWidget() = default;

void FloatWidget::setPushing(bool pushing)
{
    m_pushing = pushing;
    update();
}

void FloatWidget::setStreamStatus(NDStreamStatus status)
{
    m_streamStatus = status;
    m_bandwidthKbps = pusherrules::bandwidthKbps(status.bytesPerSecond);
    update();
}

void FloatWidget::setLossRate(double lossRate)
{
    m_lossRate = lossRate;
    update();
}

void FloatWidget::setDelay(qint64 delayMs)
{
    m_delayMs = delayMs;
    update();
}

void FloatWidget::setRecording(bool recording)
{
    m_recording = recording;
}

void FloatWidget::setSysStatus(const QList<SysStatus> &statuses, double totalCpu)
{
    // There is one line for each process and two more, one of which takes the total: two processes
    // on a 135 x 70 base give 190 x (70 + 4 * 21) = 190 x 154.
    const QSize grown(m_baseSize.width() + kDetailsWidth, m_baseSize.height() + (statuses.size() + 2) * kLineHeight);
    // The first sample widens the window by 55 and moves it left by 55, so its right edge stays
    // put. Without the size check, every further sample would push it left again.
    if (size() != grown) {
        resize(grown);
        move(x() - kDetailsWidth, y());
    }
    m_systemText.clear();
    // The alarm is worked out afresh for each sample, so it ends as soon as all values are back
    // within their limits.
    m_alarm = false;
    for (const SysStatus &status : statuses) {
        // Only the last extension is cut: "a.b.exe" becomes "a.b", and a name without a dot stays
        // whole.
        const int dot = status.name.lastIndexOf(QLatin1Char('.'));
        const QString name = dot < 0 ? status.name : status.name.left(dot);
        // All four texts go into one arg() call, so a percent sign in a process name is not taken
        // for a placeholder. The memory is cut to a whole number: 600.7 shows as 600 but still
        // raises the alarm.
        m_systemText += QLatin1Char('\n')
                        + tr("%1Cpu:%2, %3Mem:%4")
                              .arg(name, QString::number(status.cpu, 'f', 1), name,
                                   QString::number(qint64(status.memory)));
        if (status.cpu > 30.0 || status.memory > 600.0)
            m_alarm = true;
    }
    // The total can raise the alarm even when no single process is over its limit. Exactly 60.0
    // does not.
    if (totalCpu > 60.0)
        m_alarm = true;
    m_systemText += QLatin1Char('\n') + tr("totalCpu:%1").arg(QString::number(totalCpu, 'f', 1));
    update();
}

void FloatWidget::setShowDetails(bool showDetails)
{
    m_showDetails = showDetails;
    update();
}

QString FloatWidget::recordInformation() const
{
    if (CoreKit::Instance()->globalSettings()->value(QStringLiteral("/debug/enable")).toInt() != 1)
        return QString();
    return tr("(record:%1)").arg(m_recording ? tr("on") : tr("off"));
}

// The recording mark takes the place of a blank, "!" while waiting and ":" while pushing, so it
// shows even when the debug text is off. The loss rate is a fraction: 0.025 reads "2.5%". The CPU
// and memory lines appear only while pushing.
QString FloatWidget::displayText() const
{
    if (!m_pushing)
        return tr("waiting") + (m_recording ? QStringLiteral("!") : QStringLiteral(" ")) + recordInformation();

    QString text = tr("info") + (m_recording ? QStringLiteral(":") : QStringLiteral(" ")) + recordInformation();
    text += QLatin1Char('\n') + tr("lostRate:") + QString::number(m_lossRate * 100, 'f', 1) + QLatin1Char('%');
    if (m_showDetails) {
        text += QLatin1Char('\n') + tr("delay:")
                + (m_delayMs == -1 ? tr("delay bad") : QString::number(m_delayMs) + QStringLiteral("ms"));
    }
    text += QLatin1Char('\n') + tr("connected:") + (m_streamStatus.connected() ? tr("con_succuss") : tr("con_fail"));
    text += QLatin1Char('\n') + tr("bandwidth:") + QString::number(m_bandwidthKbps) + QStringLiteral("kbps");
    return text + m_systemText;
}

QColor FloatWidget::textColour() const
{
    if (!m_pushing)
        return Qt::black;
    // The alarm counts only when there are CPU and memory lines to explain it; a waiting window
    // stays black whatever the last sample said.
    return pusherrules::statusColour(m_streamStatus.connected(), m_bandwidthKbps, m_lossRate,
                                     m_alarm && !m_systemText.isEmpty());
}

void FloatWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The offset keeps the grabbed point under the cursor: a press at (1800, 100) on a window at
    // (1785, 90) stores (15, 10), and a drag to (1700, 200) puts the window at (1685, 190).
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    event->accept();
}

void FloatWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries the held buttons in buttons(); its button() is always NoButton, so the
    // test used for a press would not work here.
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    move(event->globalPos() - m_dragOffset);
    event->accept();
}

void FloatWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QPen(Ground, 1));
    painter.setBrush(Ground);
    painter.drawRect(rect());

    // The ground is painted first with its own pen; the pen must then change, as it sets the
    // colour of the text.
    painter.setPen(textColour());
    if (m_pushing) {
        painter.setFont(statusFont(kStatusPixels));
        // The text keeps 2 pixels from each edge and may break inside a word, so a long process
        // name wraps instead of running out of the window.
        painter.drawText(QRect(2, 2, width() - 4, height() - 4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere,
                         displayText());
    } else {
        painter.setFont(statusFont(kWaitingPixels));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, displayText());
    }
}
