/*
 * Paints the bar and turns a left click on its two areas into a screenshot or a preview. A click
 * only emits a signal, which the constructor connects back to startPrint or showPreview, so
 * outside listeners and the bar react to the same event. The shot arrives later in
 * slot_imagePrinted, which keeps the picture in memory, refreshes an open preview, writes the PNG
 * and then announces its path. showPreview reads the picture in memory, not the file.
 */
#include "printquestionscreen.h"

#include "previewform.h"

#include <common/scroonshot.h>
#include <corekit/totalcommon.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

namespace {

// These three times, in ms, all count from startPrint, and their order matters: the shot at 120
// must come before the preview returns at 240, or the preview would be in the picture. A new shot
// is accepted from 620.
constexpr int ShotDelayMs = 120;
constexpr int PreviewBackMs = 240;
constexpr int BusyMs = 620;

QFont barFont()
{
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(12);
    font.setWeight(50);
    return font;
}

} // namespace

PrintQuestionScreen::PrintQuestionScreen(QWidget *parent)
    : QWidget(parent)
    , m_pScreenShot(new corekit::ScroonShot(ShotDelayMs, false))
    // The data location of Qt 5 (DataLocation) under its current name.
    , m_strFilePath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                    + QStringLiteral("/TempPrintQuestionImage.png"))
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("background-color: #FDFAEF;"));
    setFixedSize(300, 40);
    connect(m_pScreenShot, &corekit::ScroonShot::signalImagePrinted, this, &PrintQuestionScreen::slot_imagePrinted);
    connect(this, &PrintQuestionScreen::signalPrintScreenClick, this, [this] { startPrint(true); });
    connect(this, &PrintQuestionScreen::signalPreviewClick, this, &PrintQuestionScreen::showPreview);
}

PrintQuestionScreen::~PrintQuestionScreen()
{
    QFile::remove(m_strFilePath);
    // The preview is a child of the bar's parent, so it would not go with the bar by itself. If
    // that parent deleted it earlier, the QPointer is null and the delete does nothing.
    delete m_pPreview.data();
    delete m_pScreenShot;
}

QString PrintQuestionScreen::filePath() const
{
    return m_strFilePath;
}

bool PrintQuestionScreen::isBusy() const
{
    return m_bBusy;
}

PreViewForm *PrintQuestionScreen::preview() const
{
    return m_pPreview;
}

void PrintQuestionScreen::startPrint(bool withSound)
{
    if (m_bBusy)
        return;
    m_bBusy = true;
    const bool previewWasShown = m_pPreview && m_pPreview->isVisible();
    if (previewWasShown)
        m_pPreview->hide();
    m_pScreenShot->setPlaySound(withSound);
    m_pScreenShot->start(false, true);
    if (previewWasShown) {
        // With the bar as context the timer is dropped when the bar dies. The pointer is tested
        // again because the preview can be deleted while the timer runs.
        QTimer::singleShot(PreviewBackMs, this, [this] {
            if (m_pPreview)
                m_pPreview->show(false);
        });
    }
    QTimer::singleShot(BusyMs, this, [this] { m_bBusy = false; });
}

void PrintQuestionScreen::slot_imagePrinted(QPixmap picture)
{
    // Kept before the file is written, so the preview has the new picture even when saving fails;
    // in that case signalPrintScreen is not emitted.
    m_lastShot = picture;
    if (m_pPreview)
        m_pPreview->setPixmap(picture);
    // A fresh account has no data folder yet.
    QDir().mkpath(QFileInfo(m_strFilePath).absolutePath());
    if (picture.save(m_strFilePath))
        emit signalPrintScreen(m_strFilePath);
}

void PrintQuestionScreen::showPreview()
{
    if (m_lastShot.isNull())
        return;
    QPoint at;
    if (m_pPreview) {
        // The place is read before the old preview is deleted. In full screen its own position is
        // the screen's corner, so the remembered one is taken.
        at = m_pPreview->isFullScreenMode() ? m_pPreview->normalPosition() : m_pPreview->pos();
        delete m_pPreview.data();
        m_pPreview = new PreViewForm(parentWidget(), m_lastShot);
    } else {
        m_pPreview = new PreViewForm(parentWidget(), m_lastShot);
        const QPoint bar = mapToGlobal(QPoint(0, 0));
        // Centred over the bar with a gap of 10 pixels: for a bar at (500, 600) and a 400 x 250
        // preview this gives (450, 340).
        at = QPoint(bar.x() + (width() - m_pPreview->width()) / 2, bar.y() - m_pPreview->height() - 10);
    }
    m_pPreview->raise();
    m_pPreview->show(false);
    m_pPreview->move(at);
}

void PrintQuestionScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/res/vote/gray_button_bg.png")));
    painter.drawPixmap(QRect(m_printArea.x(), 10, 22, 20), QPixmap(QStringLiteral(":/res/vote/vote_camera.png")));

    painter.setFont(barFont());
    painter.setPen(Qt::white);
    const QString print = tr("make question by printing current screen");
    const int textX = m_printArea.x() + 29;
    // Measured in a box far wider than the text, so the width is the text's own; the underline
    // below uses it too.
    const int textWidth = painter.fontMetrics().boundingRect(QRect(0, 0, 10000, 40), Qt::AlignLeft, print).width();
    painter.drawText(QRect(textX, 0, textWidth, 40), Qt::AlignLeft | Qt::AlignVCenter, print);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(textX, 30, textWidth, 0.3));
    // Midway between the two click areas: (15 + 200 + 255) / 2 = 235.
    const qreal separatorX = (m_printArea.x() + m_printArea.width() + m_previewArea.x()) / 2.0;
    painter.drawRect(QRectF(separatorX, 12, 0.3, 18));

    painter.setPen(Qt::white);
    painter.drawText(m_previewArea, Qt::AlignLeft | Qt::AlignVCenter, tr("preview"));
}

void PrintQuestionScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The print area covers x 15 to 214 and the preview area 255 to 294; a click elsewhere does
    // nothing.
    if (m_printArea.contains(event->pos()))
        emit signalPrintScreenClick();
    else if (m_previewArea.contains(event->pos()))
        emit signalPreviewClick();
}
