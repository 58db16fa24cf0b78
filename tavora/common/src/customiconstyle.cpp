/*
 * Answers the menu's horizontal margin from a stored number and leaves the other metrics to
 * QCommonStyle.
 */
#include <common/customiconstyle.h>

CustomIconStyle::CustomIconStyle(int menuHMargin)
    : m_nMenuHMargin(menuHMargin)
{
}

void CustomIconStyle::setMenuHMargin(int margin)
{
    m_nMenuHMargin = margin;
}

int CustomIconStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_MenuHMargin)
        return m_nMenuHMargin;
    return QCommonStyle::pixelMetric(metric, option, widget);
}
