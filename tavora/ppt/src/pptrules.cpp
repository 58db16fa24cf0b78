// The courseware mediator's pure rules.
#include "pptrules.h"

#include <Qt>

#include <algorithm>

namespace pptrules {

// Steps go before pages: with 2 steps and 4 pages, page 3 at step 1 gives page 3 step 2, and at
// step 2 it gives page 4 step 0.
PageTurn nextTurn(int page, int step, int stepCount, int pageCount)
{
    if (step < stepCount)
        return {PageTurn::Page, page, step + 1};
    if (page < pageCount)
        return {PageTurn::Page, page + 1, 0};
    return {};
}

// The step count of the page before is not known here, hence StepOf: page 3 at step 0 asks for the
// step of page 2.
PageTurn previousTurn(int page, int step)
{
    if (step > 0)
        return {PageTurn::Page, page, step - 1};
    return {PageTurn::StepOf, std::max(1, page - 1), 0};
}

int nextBoard(int board)
{
    return std::min(MaxWhiteboard, board + 1);
}

int previousBoard(int board)
{
    return std::max(1, board - 1);
}

int typedBoard(int number)
{
    return std::min(MaxWhiteboard, number);
}

int clampPage(int page, int pageCount)
{
    // The upper bound is applied last; std::clamp would be undefined for a pageCount of 0, where
    // the bounds cross.
    return std::min(std::max(page, 1), pageCount);
}

// The pointer leads into courseware.pages, so it holds only while that object lives and its list
// is unchanged.
const coursewarePageInfo *pageEntry(const coursewareInfo &courseware, int page)
{
    if (page < 1 || page > courseware.pages.size())
        return nullptr;
    return &courseware.pages.at(page - 1);
}

bool pageHasQuestion(const coursewareInfo &courseware, int page)
{
    const coursewarePageInfo *entry = pageEntry(courseware, page);
    return entry && entry->has_question;
}

int questionCount(const coursewareInfo &courseware, int page)
{
    const coursewarePageInfo *entry = pageEntry(courseware, page);
    return entry ? std::max(0, entry->question_count) : 0;
}

QMap<int, QString> questionPages(const coursewareInfo &courseware)
{
    QMap<int, QString> pages;
    for (int i = 0; i < courseware.pages.size(); ++i) {
        const coursewarePageInfo &entry = courseware.pages.at(i);
        // The isEmpty test keeps first() off an empty list.
        if (entry.has_question && !entry.questions.isEmpty())
            pages.insert(i + 1, entry.questions.first().question_type);
    }
    return pages;
}

bool isPublished(const QMap<QString, QVector<int>> &publishedPages, const QString &coursewareId, int page)
{
    const auto found = publishedPages.constFind(coursewareId);
    return found != publishedPages.constEnd() && found->contains(page);
}

// A running question is tested before published, so it blocks the turn even on a published page.
WebTurn webTurn(bool classBegun, bool pageHasQuestion, bool exercising, bool published)
{
    if (!classBegun || !pageHasQuestion)
        return WebTurn::Turn;
    if (exercising)
        return WebTurn::Blocked;
    return published ? WebTurn::Turn : WebTurn::Confirm;
}

QString keyName(int key)
{
    if (key == Qt::Key_Left)
        return QStringLiteral("Key_Left");
    if (key == Qt::Key_Right)
        return QStringLiteral("Key_Right");
    return QString();
}

} // namespace pptrules
