// Helpers of the feature buttons' tests: the mediator's catalogues and page state as the courseware
// loading leaves them, what the buttons send with its bodies, and the tool bar's buttons.
#pragma once

#include "selectviewsupport.h"

#include <pulsekit/mediator.h>

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class CBaseToolBar;
class ClickableLabel;
class CPptSelectView;
class InteractiveWidget;
class PPTMediator;
class QuesBankPushRecordWidget;

// Reads and sets what the feature buttons change in the mediator.
struct FeatureButtonsProbe
{
    // The catalogues as the courseware loading fills them: the PPTs (also with their page sizes),
    // the interactive courseware, the media; the PPT root; the cloud disk's PPTs; and, unless
    // empty, the courseware on the board at its first page with its page count.
    static void load(PPTMediator *mediator, const selectview::RoomMedia &media,
                     const QMap<QString, ppt> &cloudPpts = {}, const QString &current = {});
    static void setExercising(PPTMediator *mediator, bool running);

    static CPptSelectView *list(const PPTMediator *mediator);
    static InteractiveWidget *interactions(const PPTMediator *mediator);
    static QuesBankPushRecordWidget *questionBank(const PPTMediator *mediator);

    // "id page step inner count interactive": the mediator's page state.
    static QString pageState(const PPTMediator *mediator);
    static QString currentCoursewareId(const PPTMediator *mediator);
    static bool pageRequested(const PPTMediator *mediator);
    static void setPageRequested(PPTMediator *mediator, bool requested);
    // "page step" of the PPT in the room's catalogue or the cloud disk's; "page step inner" of
    // the interactive courseware.
    static QString savedPpt(const PPTMediator *mediator, const QString &id, bool cloud = false);
    static QString savedCourseware(const PPTMediator *mediator, const QString &id);
};

namespace buttonstest {

// Notes what the feature buttons send, in order: "name" or "name:body".
class SentRecorder : public Mediator
{
public:
    SentRecorder();
    ~SentRecorder() override;
    void handleNotification(INotification *notification) override;
    QStringList take();

private:
    QStringList m_seen;
};

// The tool bar's button of that member name ("m_pKejian", "m_pInteractiveBtn", ...).
ClickableLabel *button(CBaseToolBar *bar, const char *member);
// Where the bar sends the button's pop-up to: the button's top-left corner in the bar's parent.
QPoint buttonPoint(CBaseToolBar *bar, const char *member);

} // namespace buttonstest
