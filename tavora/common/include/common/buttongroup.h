// A column of selectable picture labels with single or multiple choice.
#pragma once

#include <QList>
#include <QVector>
#include <QWidget>

class ClickableLabel;
class QVBoxLayout;

// Each click on a connected label flips its selection and reports the selection as indexes
// in the order the labels were added: the clicked label alone (when now selected) in single
// choice, every selected label in multiple choice. Without re-clicking, a click on a selected
// label changes nothing and reports nothing.
class ButtonGroup : public QWidget
{
    Q_OBJECT

public:
    enum Mode { SingleChoice = 0, MultipleChoice = 1 };

    ButtonGroup(int mode, QWidget *parent = nullptr, bool reclick = false, bool alignTop = false);

    // The group lays the label out; with connect, its clicks go to onLabelClick.
    void addLabel(ClickableLabel *label, bool connectClick = true);
    ClickableLabel *labelAt(int index) const;

signals:
    void selectChange(QVector<int> indexs);

public slots:
    void onLabelClick();

private:
    QVBoxLayout *m_pLayout = nullptr;
    QList<ClickableLabel *> m_labels;
    int m_nMode = SingleChoice;
    bool m_bReclick = false;
};
