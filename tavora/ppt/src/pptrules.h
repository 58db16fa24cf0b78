// The courseware mediator's pure rules: page and step turns, clamping, the whiteboards' range and
// the question pages of interactive courseware.
#pragma once

#include <wirelink/coursewareinfo.h>

#include <QMap>
#include <QString>
#include <QVector>

namespace pptrules {

// The whiteboards are numbered 1 to this.
constexpr int MaxWhiteboard = 50;

// What a turn of image courseware asks the server for: a page at a step, or the step a page is
// at (the answer then asks for that page), or nothing.
struct PageTurn
{
    enum Kind { None, Page, StepOf };
    Kind kind = None;
    int page = 0;
    int step = 0;
    bool operator==(const PageTurn &other) const
    {
        return kind == other.kind && page == other.page && step == other.step;
    }
};

// Next: the page's next step, else the next page at step 0; nothing at the last step of the
// last page.
PageTurn nextTurn(int page, int step, int stepCount, int pageCount);
// Previous: the page's step before, else the step of the page before (page 1 itself on page 1).
PageTurn previousTurn(int page, int step);

// The neighbouring whiteboards, held inside 1..MaxWhiteboard.
int nextBoard(int board);
int previousBoard(int board);
// The whiteboard a typed number asks for: at most the last one, no lower bound.
int typedBoard(int number);

// A page held inside 1..pageCount (a count of 0 gives 0: the upper bound wins).
int clampPage(int page, int pageCount);

// The entry of the page (from 1) of an interactive courseware; null for a page outside its list.
const coursewarePageInfo *pageEntry(const coursewareInfo &courseware, int page);
// A page outside the list has no questions.
bool pageHasQuestion(const coursewareInfo &courseware, int page);
int questionCount(const coursewareInfo &courseware, int page);
// Page number (from 1) to the question type of the first question, for each page that has a
// question and at least one question record.
QMap<int, QString> questionPages(const coursewareInfo &courseware);

// Whether the page's question of that courseware was published.
bool isPublished(const QMap<QString, QVector<int>> &publishedPages, const QString &coursewareId, int page);

// How a turn away from a page of web courseware goes.
enum class WebTurn {
    Turn,    // turns at once
    Confirm, // asks the teacher first
    Blocked, // a question runs: no turn
};
WebTurn webTurn(bool classBegun, bool pageHasQuestion, bool exercising, bool published);

// The text a key is recorded with: "Key_Left", "Key_Right", otherwise empty.
QString keyName(int key);

} // namespace pptrules
