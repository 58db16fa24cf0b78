/*
 * Builds the JavaScript call that gives the web courseware its page addresses, its current place
 * and the parameters of the user, after logging the arguments.
 */
#include <common/webcourseware.h>

#include <corekit/corekit.h>

#include <mirrow/mirrow.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corekit {

QString getPageListResJson(coursewareInfo info, int currentPage, int currentStep, int questionIndex,
                           bool videoControlsHidden)
{
    // Names and values are matched by position, so both lists need the same order and length.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("nCurPage"), QStringLiteral("nCurStep"),
                                    QStringLiteral("curQuestionIndex"), QStringLiteral("bVideoControlsHidden")},
                                   {QStringLiteral("corekit::getPageListResJson"), currentPage, currentStep,
                                    questionIndex, videoControlsHidden},
                                   QStringLiteral("JSCPP"));

    // A list shorter than its count gives the pages it has.
    QJsonArray pageUrls;
    // A count of 5 with 3 entries gives 3 addresses; a count of 0 gives an empty array.
    const int pages = qMin(info.page_count, info.pages.size());
    // No slash is added between base_url and the page name, so base_url has to bring its own.
    for (int i = 0; i < pages; ++i)
        pageUrls.append(info.base_url + info.pages.at(i).page_name + QStringLiteral("/index.html"));

    // The room information must be set before this function is called, as its fields are read at
    // once.
    const JoinRoomInfo *user = Mirrow::getInstance()->m_pJoinRoomInfo;
    const QJsonObject urlParams{
        {QStringLiteral("user_id"), user->user_id},
        {QStringLiteral("user_type"), 3},
        {QStringLiteral("nickname"), user->nickname},
        {QStringLiteral("device_type"), 0},
        {QStringLiteral("is_show_loading"), false},
        {QStringLiteral("is_video_controls_hidden"), videoControlsHidden},
        {QStringLiteral("live_id"), user->live_id},
        {QStringLiteral("courseware_id"), info.courseware_id},
    };
    // QJsonObject keeps its keys sorted, which is the order the page expects.
    const QJsonObject result{
        {QStringLiteral("page_urls"), pageUrls},
        {QStringLiteral("current_page"), currentPage},
        {QStringLiteral("current_step"), currentStep},
        {QStringLiteral("question_index"), questionIndex},
        {QStringLiteral("url_params"), urlParams},
    };
    // The JSON goes in unquoted, as an object literal. Keep to a single arg call: a second one
    // would take a %20 inside the inserted addresses for a place marker.
    return QStringLiteral("webCourseware.pageListRes(%1)")
        .arg(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
}

} // namespace corekit
