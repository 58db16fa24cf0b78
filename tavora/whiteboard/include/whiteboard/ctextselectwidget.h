// The text pop-up of the tool bar: three text-size buttons above the colour swatches.
#pragma once

#include <whiteboard/cbasecolorselectwidget.h>

class ClickableLabel;

class CTextSelectWidget : public CBaseColorSelectWidget
{
    Q_OBJECT

public:
    CTextSelectWidget(QWidget *parent, bool arrowAtLeft);

    // Stores the level (1 small, 2 middle, 3 big; any other value is kept as given and shows
    // the middle button chosen), announces it and shows the chosen button.
    void setLevel(int level);
    int level() const;

signals:
    void sig_sendTextSizeLevel(int level);

private slots:
    void slot_smallSizeBtnClicked();
    void slot_middleSizeBtnClicked();
    void slot_bigSizeBtnClicked();

private:
    ClickableLabel *makeSizeButton(const QString &picture, int x);
    void refreshIcons();

    ClickableLabel *m_pSmallSizeBtn = nullptr;
    ClickableLabel *m_pMiddleSizeBtn = nullptr;
    ClickableLabel *m_pBigSizeBtn = nullptr;
    int m_nLevel = 1;
};
