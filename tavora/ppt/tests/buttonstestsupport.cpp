// The feature buttons' test helpers.
#include "buttonstestsupport.h"

#include "pptmediator.h"

#include <ppt/cpptselectview.h>
#include <ppt/pptnotifications.h>

#include <interactive/interactivewidget.h>
#include <quizdock/quesbankpushrecordwidget.h>
#include <whiteboard/cbasetoolbar.h>

#include <app/appnotifications.h>
#include <app/notify.h>
#include <corekit/clickablelabel.h>
#include <login/loginnotifications.h>

#include <pulsekit/facade.h>

// Writes the mediator's members directly. Page sizes are rebuilt from the room's PPTs alone, so
// cloud PPTs get none. With no current id the function stops after the catalogues and leaves the
// earlier page state as it was.
void FeatureButtonsProbe::load(PPTMediator *mediator, const selectview::RoomMedia &media,
                               const QMap<QString, ppt> &cloudPpts, const QString &current)
{
    mediator->m_strPptBaseUrl = media.pptRoot;
    mediator->m_pptInfos = media.ppts;
    mediator->m_cloudPptInfos = cloudPpts;
    mediator->m_coursewareInfos = media.coursewares;
    mediator->m_videoInfos = media.videos;
    mediator->m_audioInfos = media.audios;
    mediator->m_pptOriginalSizes.clear();
    for (const ppt &record : media.ppts)
        mediator->m_pptOriginalSizes.insert(record.ppt_id, QSize(record.width, record.height));
    if (current.isEmpty())
        return;
    mediator->m_strCurrentPptID = current;
    // Being in the interactive catalogue decides the kind, and with it the catalogue that the page
    // count below is read from. An id found in neither gives the count of a default record.
    mediator->m_bIsInterActivePPt = media.coursewares.contains(current);
    mediator->m_nCurrentPage = 1;
    mediator->m_nCurrentStep = 0;
    mediator->m_nInnerIndex = 0;
    mediator->m_nPptPageCounts = mediator->m_bIsInterActivePPt ? media.coursewares.value(current).page_count
                                                               : media.ppts.value(current).page_count;
    // Comes last, so that whatever it reads from the members above is already the new position.
    mediator->setCurrentPptID(current);
}

void FeatureButtonsProbe::setExercising(PPTMediator *mediator, bool running)
{
    mediator->m_bExercising = running;
}

CPptSelectView *FeatureButtonsProbe::list(const PPTMediator *mediator)
{
    return mediator->m_pPptSelectView;
}

InteractiveWidget *FeatureButtonsProbe::interactions(const PPTMediator *mediator)
{
    return mediator->m_pInteractiveWidget;
}

QuesBankPushRecordWidget *FeatureButtonsProbe::questionBank(const PPTMediator *mediator)
{
    return mediator->m_pQuesBankWidget;
}

// A PPT "p1" at page 2, step 1, inner index 0, with 12 pages reads "p1 2 1 0 12 classical".
QString FeatureButtonsProbe::pageState(const PPTMediator *mediator)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(mediator->m_strCurrentPptID)
        .arg(mediator->m_nCurrentPage)
        .arg(mediator->m_nCurrentStep)
        .arg(mediator->m_nInnerIndex)
        .arg(mediator->m_nPptPageCounts)
        .arg(mediator->m_bIsInterActivePPt ? QStringLiteral("interactive") : QStringLiteral("classical"));
}

QString FeatureButtonsProbe::currentCoursewareId(const PPTMediator *mediator)
{
    // A member of its own, separate from the m_strCurrentPptID that pageState prints.
    return mediator->m_strCurCoursewareId;
}

bool FeatureButtonsProbe::pageRequested(const PPTMediator *mediator)
{
    return mediator->m_bPageRequested;
}

void FeatureButtonsProbe::setPageRequested(PPTMediator *mediator, bool requested)
{
    mediator->m_bPageRequested = requested;
}

QString FeatureButtonsProbe::savedPpt(const PPTMediator *mediator, const QString &id, bool cloud)
{
    const QMap<QString, ppt> &catalogue = cloud ? mediator->m_cloudPptInfos : mediator->m_pptInfos;
    // value() neither fails nor inserts for an unknown id: the text then shows a default record's
    // fields, so a mistyped id does not stand out as an error.
    const ppt record = catalogue.value(id);
    return QStringLiteral("%1 %2").arg(record.page_num).arg(record.step);
}

QString FeatureButtonsProbe::savedCourseware(const PPTMediator *mediator, const QString &id)
{
    // The record keeps its position in the extra fields, in the order page, step, inner index. An
    // unknown id reads as a default record here too.
    const coursewareInfo record = mediator->m_coursewareInfos.value(id);
    return QStringLiteral("%1 %2 %3").arg(record.extra1).arg(record.extra2).arg(record.extra3);
}

namespace buttonstest {

namespace {

// SentRecorder subscribes to exactly these names, so a notification left out here never shows up
// in take(). One with a new kind of body also needs a branch in bodyText to be readable.
const QStringList Names{
    notify::nameOf<notify::StudentManagementOpen>(),        notify::nameOf<notify::ReadingQuestionReleaseDlgOpen>(),
    notify::nameOf<notify::CountdownSettingDlgClicked>(),   notify::nameOf<notify::AbcdSettingDlgClicked>(),
    notify::nameOf<notify::AnswerSettingDlgClicked>(),      notify::nameOf<notify::EveryoneRewardSendDlgClicked>(),
    notify::nameOf<notify::PublishNotification>(),          notify::nameOf<notify::PhoneticQuestion>(),
    notify::nameOf<notify::LuckyDrawDlgShow>(),             notify::nameOf<notify::LianMaiBtnClicked>(),
    notify::nameOf<notify::OpenPushQuestionDlg>(),          notify::nameOf<notify::OpenQuestionRecordDlg>(),
    notify::nameOf<notify::VideoChange>(),                  notify::nameOf<notify::AudioChange>(),
    notify::nameOf<notify::OpenCloudDisk>()};

// Tries the known body types in turn, a null from bodyOf meaning that the notification is not of
// that kind. A video reads "name|address|id", a point "x,y". A body that no branch knows still
// leaves "(a body)", so a test can tell it from none.
QString bodyText(const INotification *n)
{
    if (const video *v = notify::bodyOf<notify::VideoChange>(n))
        return QStringList{v->video_name, v->video_src_high, v->video_id}.join(QLatin1Char('|'));
    if (const audio *a = notify::bodyOf<notify::AudioChange>(n))
        return QStringList{a->audio_name, a->audio_src, a->audio_id}.join(QLatin1Char('|'));
    // Two notifications carry a point, so the second is tried when the first does not fit.
    const QPoint *point = notify::bodyOf<notify::OpenPushQuestionDlg>(n);
    if (!point)
        point = notify::bodyOf<notify::OpenQuestionRecordDlg>(n);
    if (point)
        return QStringLiteral("%1,%2").arg(point->x()).arg(point->y());
    if (const int *begin = notify::bodyOf<notify::LianMaiBtnClicked>(n))
        return QString::number(*begin);
    if (const bool *open = notify::bodyOf<notify::OpenCloudDisk>(n))
        return *open ? QStringLiteral("true") : QStringLiteral("false");
    return n->getBody() ? QStringLiteral("(a body)") : QString();
}

} // namespace

// The names are appended before registering, so the list is complete when the facade gets the
// recorder. The mediator name is fixed, so two recorders alive at once would share it; keep one at
// a time.
SentRecorder::SentRecorder()
    : Mediator(QStringLiteral("FeatureButtonsSentRecorder"))
{
    for (const QString &name : Names)
        appendNotification(name, 0);
    Facade::getInstance()->registerMediator(this);
}

// The facade was given this object's pointer, so the registration has to end with the object.
SentRecorder::~SentRecorder()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

void SentRecorder::handleNotification(INotification *n)
{
    const QString body = bodyText(n);
    // Without a body the name stands alone, with no trailing colon.
    m_seen << (body.isEmpty() ? n->getName() : n->getName() + QLatin1Char(':') + body);
}

// The swap empties the record, so a call returns just what arrived since the one before.
QStringList SentRecorder::take()
{
    QStringList seen;
    seen.swap(m_seen);
    return seen;
}

// Finds the button by its object name, which therefore has to equal the member name. Null when
// there is no bar or no such child.
ClickableLabel *button(CBaseToolBar *bar, const char *member)
{
    return bar ? bar->findChild<ClickableLabel *>(QLatin1String(member)) : nullptr;
}

QPoint buttonPoint(CBaseToolBar *bar, const char *member)
{
    ClickableLabel *found = button(bar, member);
    // mapTo gives the corner within the bar, and the bar's position moves it into the parent: bar
    // at (100, 20) and button at (30, 5) give (130, 25). A missing button gives (0, 0).
    return found ? bar->pos() + found->mapTo(bar, QPoint(0, 0)) : QPoint();
}

} // namespace buttonstest
