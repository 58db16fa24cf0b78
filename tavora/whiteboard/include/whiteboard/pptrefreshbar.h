// The "Refresh PPT" bar: asks the teacher to confirm a reload of the courseware.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class ClickableLabel;

// 100 x 30, a blue rounded ground under the button. A click opens the reload confirmation over
// the top widget (in the open class in its bottom-right corner); confirming emits sig_refreshPPT.
class PPTRefreshBar : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit PPTRefreshBar(QWidget *parent = nullptr);
    ~PPTRefreshBar() override;

    void setBtnDisabled(bool disabled);
    // The class type (3: the open class) and the dialog's parent; the bar's window until set.
    void setClassType(int classType);
    void setTopWidget(QWidget *topWidget);
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_refreshPPT();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void slot_refreshClicked();

    ClickableLabel *m_pRefreshBtn = nullptr;
    int m_classType = 1;
    QWidget *m_pTopWidget = nullptr; // not owned
};
