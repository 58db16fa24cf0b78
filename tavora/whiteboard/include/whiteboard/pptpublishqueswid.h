// The button that publishes the interactive courseware's current question and, while it runs,
// finishes it.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class ClickableLabel;

// Three states, each set by the courseware mediator: disabled (blue ground), ready (yellow) and
// publishing (selected, rose, "Finish Publish"). A click while ready asks for the answering time
// in a modal dialog over the top widget (in the open class in its bottom-right corner) and
// publishes only when the teacher confirms; a click while publishing finishes at once.
class PPTPublishQuesWid : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit PPTPublishQuesWid(QWidget *parent = nullptr);
    ~PPTPublishQuesWid() override;

    void setPublishEnabled(bool enabled);
    // True also enables the button.
    void setPublishing(bool publishing);
    void setClassType(int classType);
    // The dialog's parent; the widget's window until set.
    void setTopWidget(QWidget *topWidget);
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    // The answering time in seconds, 0 for none.
    void sig_publishquestion(int itime);
    void sig_finishquestion();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void slot_publishClicked();

    ClickableLabel *m_pPublishBtn = nullptr;
    int m_classType = 1;
    QWidget *m_pTopWidget = nullptr; // not owned
};
