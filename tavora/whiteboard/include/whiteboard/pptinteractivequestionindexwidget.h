// The row of numbered buttons with which the teacher picks one of a page's questions.
#pragma once

#include <corekit/imoduleview.h>

#include <QVector>
#include <QWidget>

class CInterPPtIndexBtn;
class QHBoxLayout;

// Paints nothing itself. sig_clickIndexBtn, whoever emits it, also selects that button (and
// only it); an index outside 1 to the count changes nothing.
class PPTInteractiveQuestionIndexWidget : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit PPTInteractiveQuestionIndexWidget(QWidget *parent = nullptr);
    ~PPTInteractiveQuestionIndexWidget() override;

    // Replaces the buttons by n new ones, 1 to n, the first selected, the row n x 40 by 32; with
    // n of 0 the row is empty and keeps its size.
    void setQuestionCount(int n);
    int questionCount() const;
    QVector<CInterPPtIndexBtn *> buttons() const;
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_clickIndexBtn(int index);

private:
    void select(int index);

    int m_nCount = 0;
    QHBoxLayout *m_pLayout = nullptr;
    QVector<CInterPPtIndexBtn *> m_buttons;
};
