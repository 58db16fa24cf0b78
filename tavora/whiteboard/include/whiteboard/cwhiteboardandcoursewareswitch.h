// The strip of board and courseware labels beside a teacher's teaching area: one label for the
// whiteboard, one for each courseware file opened in the class.
#pragma once

#include <corekit/datasingleton.h>
#include <corekit/imoduleview.h>

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QWidget>

class DefClickableLabel;
class QTimer;

// boardLabelClicked carries it, also through queued connections and spies.
Q_DECLARE_METATYPE(DataSingleton::BoardStatus)

// 50 wide, as high as given. Labels overlap by 18 pixels, top to bottom in the order they came.
// A click on a label that is not current makes it current, disables the others for 3000 ms (or
// until enableLabels) and asks for its board with boardLabelClicked, unless a courseware question
// is being pushed: then the click is refused (with a tip in the open class only). The number of
// labels is limited for the whole process by the first strip that makes one (at most 6); at the
// limit the oldest courseware label goes. Closing a label deletes it later, after its click.
class CWhiteboardAndCoursewareSwitch : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    // The status is not used. With the whiteboard flag the strip starts with the whiteboard label.
    CWhiteboardAndCoursewareSwitch(int height, DataSingleton::BoardStatus status, QWidget *parent, bool whiteboard);
    ~CWhiteboardAndCoursewareSwitch() override;

    // Selects the matching label (kind 2: the whiteboard label; 0 and 1: the label of the id) or
    // makes a courseware label; any other kind is ignored.
    void addLabel(int kind, const QString &id, const QString &name, int page, int step, int innerIndex);
    // The first label of the id takes the position; an unknown id changes nothing.
    void updateLabelInfo(const QString &id, int page, int step, int innerIndex);
    // Deletes every courseware label whose id is none of the ids still in use.
    void removeStaleLabels(const QSet<QString> &idsInUse);
    // The same with the mediator's three courseware maps, keyed by courseware id.
    template<typename A, typename B, typename C>
    void removeStaleLabels(const A &first, const B &second, const C &third)
    {
        QSet<QString> ids;
        for (const auto &map : {first.keys(), second.keys(), third.keys()})
            ids.unite(QSet<QString>(map.begin(), map.end()));
        removeStaleLabels(ids);
    }
    void enableLabels();
    void disableOtherLabels();

    // The class type (2: a single label shows no close button; 3: a refused click shows its tip).
    void setClassType(int classType);
    // While a courseware question is being pushed, page turning by label is refused.
    void setCoursewareQuestionPushing(bool pushing);
    // The parent of the refusal tip; the strip's window until set.
    void setTopWidget(QWidget *topWidget);

    QList<DefClickableLabel *> labels() const;
    DefClickableLabel *currentLabel() const;
    // The process-wide limit, -1 until the first label was made by addLabel.
    static int labelLimit();
    // Forgets the limit, so that the next strip fixes it anew (a new class, and tests).
    static void resetLabelLimit();

    // Moves the strip; its size stays.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void boardLabelClicked(DataSingleton::BoardStatus eBoardStatus, QString strPptID, int nPage, int nStep,
                           QString strPptName, int nInnerIndex);

private:
    DefClickableLabel *makeLabel(int kind, const QString &id, int page, int step, int innerIndex, const QString &name);
    void layoutLabels();
    void selectLabel(DefClickableLabel *label);
    void labelClicked(DefClickableLabel *label);
    void closeClicked(DefClickableLabel *label);
    void showLabelTip(DefClickableLabel *label);
    void showCloseButton(DefClickableLabel *label);
    void takeOut(DefClickableLabel *label);
    bool turningBlocked() const;
    void refuse();
    void enableAllButCurrent();

    QList<DefClickableLabel *> m_labels;
    DefClickableLabel *m_pCurrent = nullptr;
    QTimer *m_pClickGuard = nullptr;
    int m_nHeight;
    bool m_bWhiteboard;
    int m_nClassType = 1;
    bool m_questionPushing = false;
    QWidget *m_pTopWidget = nullptr; // not owned

    static int s_nLabelLimit;
};
