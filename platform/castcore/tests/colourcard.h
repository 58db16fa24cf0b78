// The picture the tests stream: a frameless window of known colours at a known place of the
// display, its left half four coloured quarters, its right half noise that changes 15 times a
// second (so that the encoder has something to spend its bit rate on).
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class ColourCard : public QWidget
{
public:
    ColourCard();
    // Shows the card at its place and waits until it is on the screen.
    bool showOnScreen();

    static QRect place() { return {100, 100, 640, 360}; }

    // Where each colour lies, relative to the card (0..1 both ways).
    struct Patch
    {
        QRectF where;
        QColor colour;
        const char *name;
    };
    static const Patch *patches(int *count);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_noiseTimer;
    QImage m_noise;
};

// Checks that the picture shows the card's colours where the card lies in it (relative to the
// picture), each within a tolerance per channel.
::testing::AssertionResult showsTheCard(const QImage &picture, const QRectF &cardInPicture);
