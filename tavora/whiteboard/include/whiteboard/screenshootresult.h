// The badge that tells whether a screenshot succeeded.
#pragma once

#include <corekit/imoduleview.h>

#include <QPixmap>
#include <QWidget>

// 60 x 54: a tick or a cross over "sucess" or "failed". Its owner sets a result before showing
// it; until then it shows the failure. Placed as a module view, it only moves.
class ScreenShootResult : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit ScreenShootResult(QWidget *parent = nullptr);

    void setResult(bool success);
    bool result() const { return m_result; }
    void setViewGeometry(int x, int y, int width, int height) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_result = false;
    QPixmap m_shown;
    QPixmap m_success;
    QPixmap m_failure;
};
