// The bar above the vote statistics that turns a screenshot of the courseware into the vote's question picture.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class PreViewForm;

namespace corekit {
class ScroonShot;
}

// A frameless window of 300 x 40 of its own, so that it stands above the statistics dialog
// wherever the owner moves it. Each screenshot overwrites one PNG file in the data location,
// made when missing, and is announced by signalPrintScreen; the file and the preview go with
// the bar. Clicks closer than 620 ms to the screenshot before are ignored.
class PrintQuestionScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PrintQuestionScreen(QWidget *parent);
    ~PrintQuestionScreen() override;

    // A shot of the courseware window, delivered 120 ms later; the shutter sounds when asked.
    // A visible preview is hidden for the shot and back 240 ms after the start.
    void startPrint(bool withSound);
    // Opens the preview of the last screenshot, or opens it anew where the last one stood.
    void showPreview();

    QString filePath() const;
    bool isBusy() const;
    PreViewForm *preview() const;

signals:
    void signalPrintScreen(QString strImagePathFile);
    void signalPrintScreenClick();
    void signalPreviewClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void slot_imagePrinted(QPixmap picture);

    const QRect m_printArea{15, 0, 200, 40};
    const QRect m_previewArea{255, 0, 40, 40};
    corekit::ScroonShot *m_pScreenShot; // owned
    QPixmap m_lastShot;
    QString m_strFilePath;
    bool m_bBusy = false;
    QPointer<PreViewForm> m_pPreview; // owned; its Qt parent is the bar's
};
