// A style whose only change is the horizontal margin of menus.
#pragma once

#include <QCommonStyle>

class CustomIconStyle : public QCommonStyle
{
    Q_OBJECT

public:
    explicit CustomIconStyle(int menuHMargin = -20);

    void setMenuHMargin(int margin);
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    int m_nMenuHMargin;
};
