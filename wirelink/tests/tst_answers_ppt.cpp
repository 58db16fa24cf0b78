// The courseware and whiteboard family's answers from bytes: which kind makes which record, and what the element decoder reads.
#include "answerbytes.h"

#include <wirelink/getpptinfo.h>
#include <wirelink/mediastatus.h>
#include <wirelink/penlist.h>

#include <QFont>

using namespace answerbytes;

namespace {

// A page element broadcast of the kind, with a colour, a shape and a text.
std::string broadcast(quint32 kind, const std::string &color = std::string("\x11\x22\x33\x44", 4))
{
    // The element carries its type, colour, id, ppt id and page, with neither a shape part nor a
    // text part filled in, so what record comes out turns on the kind alone.
    kodec::ResponseMessage body;
    // The mutable accessor creates the element inside the body and returns a pointer the body
    // still owns, so nothing here is freed by hand.
    kodec::Pencil *pencil = body.mutable_pencil_broadcast();
    pencil->set_type(kind);
    pencil->set_color(color);
    pencil->set_pencil_id(21);
    pencil->set_ppt_id("ppt-501");
    pencil->set_page_num(3);
    return package(kodec::PENCIL_BROADCAST, body);
}

// A text broadcast whose text part is filled by the caller.
template <typename Fill>
std::string textBroadcast(Fill fill)
{
    // The callback writes straight into the text part of a body that lives in this function, so it
    // has to finish before package is called and must not keep the pointer.
    kodec::ResponseMessage body;
    kodec::Pencil *pencil = body.mutable_pencil_broadcast();
    // Nine is the kind that the first test's table expects to become a text_struct.
    pencil->set_type(9);
    // Asking for the mutable text part marks it as present even when the callback adds nothing to
    // it, so the case of no points still sends a text.
    fill(pencil->mutable_text_pencil());
    return package(kodec::PENCIL_BROADCAST, body);
}

} // namespace

TEST(PPtAnswers, AnElementsKindDecidesItsRecord)
{
    // One expected outcome per kind drives three checks: whether a record was built, whether it is
    // a text_struct and whether it is a device_struct.
    enum Made { None, Shape, Text };
    // Kinds 2 to 11 make a record; 0, 1 and 12 sit just outside on either side. The last value
    // would turn into -1 if it were narrowed to a signed 32-bit number, so it has to be refused
    // and still reported as 4294967295.
    const std::pair<quint32, Made> cases[] = {{0, None},   {1, None},   {2, Shape},  {3, Shape},  {4, Shape},
                                              {5, Shape},  {6, Shape},  {7, Shape},  {8, Shape},  {9, Text},
                                              {10, Shape}, {11, Shape}, {12, None}, {4294967295u, None}};
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::PPt, broadcast(c.first));
        // The three checks together pin the record down: kind 9 must be built, be a text_struct
        // and not be a device_struct, while for kind 12 both casts must give null.
        EXPECT_EQ(a.built, c.second != None) << c.first;
        EXPECT_EQ(a.as<text_struct>() != nullptr, c.second == Text) << c.first;
        EXPECT_EQ(a.as<device_struct>() != nullptr, c.second == Shape) << c.first;
        // The kind is reported whether or not it made a record.
        EXPECT_EQ(a.keys.last(), QStringLiteral("pencil_type"));
        // The kind is compared as a 64-bit number because 4294967295 does not fit a signed 32-bit
        // one.
        EXPECT_EQ(a.values, (QList<QVariant>{QStringLiteral("PENCIL_BROADCAST"), 152, qint64(c.first)})) << c.first;
    }
    // A clear keeps its kind and identity, nothing of the colour or size.
    const Answer clear = answer(answerchain::PPt, broadcast(10));
    // A fatal check, since the lines below dereference the pointer.
    ASSERT_NE(clear.as<device_struct>(), nullptr);
    EXPECT_EQ(clear.as<device_struct>()->pencil_id, 21);
    EXPECT_EQ(clear.as<device_struct>()->ppt_id, QStringLiteral("ppt-501"));
    // The broadcast did carry the four default colour bytes, so an invalid colour means that kind
    // 10 leaves them out, not that none arrived.
    EXPECT_FALSE(clear.as<device_struct>()->color.isValid());
}

// The same thirteen kinds go through a page's list and a board's list, and one loop checks both
// records; the two differ in where an element's page comes from and in which fields were sent.
TEST(PPtAnswers, ListsKeepTheKindsTheyKnowInOrderWithTheirPlace)
{
    kodec::ResponseMessage page;
    kodec::ResponseMessage_GetPencilList *pens = page.mutable_get_pencil_list();
    pens->set_current_step(4);
    kodec::ResponseMessage board;
    kodec::ResponseMessage_GetBoardPencilRes *boardPens = board.mutable_get_board_pencil_list_res();
    // The board's elements are given no page of their own below, so the 7 that their records must
    // show as page_num can come from here alone.
    boardPens->set_board_id(7);
    for (quint32 kind = 0; kind <= 12; ++kind) {
        kodec::Pencil *p = pens->add_pencils();
        p->set_type(kind);
        // Tying the id to the kind lets each surviving element be checked by itself: kind 5 must
        // still have id 105 after the unknown kinds before it were dropped.
        p->set_pencil_id(100 + kind);
        p->set_ppt_id("ppt-501");
        p->set_page_num(3);
        p->set_inner_index(2);
        kodec::BoardPencil *b = boardPens->add_pencils();
        b->set_type(kind);
        b->set_pencil_id(100 + kind);
    }
    const Answer pageList = answer(answerchain::PPt, package(kodec::GET_PENCIL_LIST_RES, page));
    const Answer boardList = answer(answerchain::PPt, package(kodec::GET_BOARD_PENCIL_LIST_RES, board));
    // Looping over pointers keeps each answer's identity, which the body uses to tell the page's
    // expectations from the board's.
    for (const Answer *a : {&pageList, &boardList}) {
        const PenList *list = a->as<PenList>();
        ASSERT_NE(list, nullptr);
        QList<int> kinds;
        for (const board_struct *e : list->pens) {
            // Kinds are collected in list order, so the comparison after the loop checks both the
            // filtering and the order.
            kinds << e->type;
            EXPECT_EQ(e->pencil_id, 100 + e->type) << "a clear keeps its pencil id too";
            EXPECT_EQ(e->page_num, a == &pageList ? 3 : 7) << "a board's id is its elements' page";
            // The ppt id and the inner index were set on the page's elements alone, so the board's
            // list has nothing to compare here.
            if (a == &pageList) {
                EXPECT_EQ(e->ppt_id, QStringLiteral("ppt-501"));
                EXPECT_EQ(e->inner_index, 2);
            }
            // The list holds its elements by base pointer, so the cast tells which type was really
            // created; a text_struct has to appear for the text kind and for no other.
            EXPECT_EQ(dynamic_cast<const text_struct *>(e) != nullptr, e->type == ElementText);
        }
        EXPECT_EQ(kinds, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }
    EXPECT_EQ(pageList.as<PenList>()->current_step, 4);
    // The board's answer was given no step, so its list stays at 0.
    EXPECT_EQ(boardList.as<PenList>()->current_step, 0);
    // The last value counts the elements that arrived, not those that were kept: 13 came in and
    // the record holds 10.
    EXPECT_EQ(boardList.values, (QList<QVariant>{QStringLiteral("GET_BOARD_PENCIL_LIST_RES"), 581, 13}));
}

TEST(PPtAnswers, ColourBytesAreReadWithinWhatArrived)
{
    // Bytes are taken as red, green, blue and alpha. A missing colour byte reads as 0 and a
    // missing alpha as 255, so ff 80 gives (255, 128, 0, 255); a fifth byte is ignored. The
    // explicit lengths matter, because a plain C string would end at the first zero byte.
    const std::pair<std::string, QColor> cases[] = {
        {std::string(), QColor(0, 0, 0, 255)},
        {std::string("\xff", 1), QColor(255, 0, 0, 255)},
        {std::string("\xff\x80", 2), QColor(255, 128, 0, 255)},
        {std::string("\xff\x80\x01", 3), QColor(255, 128, 1, 255)},
        {std::string("\xff\x00\x00\x80", 4), QColor(255, 0, 0, 128)},
        {std::string("\x01\x02\x03\x04\x05", 5), QColor(1, 2, 3, 4)},
    };
    for (const auto &c : cases) {
        // Kind 3 is a shape that keeps its colour; kind 10 would not do here, as a clear drops it.
        const Answer a = answer(answerchain::PPt, broadcast(3, c.first));
        ASSERT_NE(a.as<device_struct>(), nullptr) << c.first.size();
        EXPECT_EQ(a.as<device_struct>()->color, c.second) << c.first.size() << " colour bytes";
    }
}

TEST(PPtAnswers, ATextsRectangleAndFontComeFromWhatItCarries)
{
    // Adds one point to the text; the order of the calls is the order on the wire, which decides
    // the corners.
    const auto point = [](kodec::Pencil_TextPencil *text, int x, int y) {
        kodec::Point *p = text->add_points();
        p->set_x(x);
        p->set_y(y);
    };
    // The first two points are opposite corners and both belong to the rectangle: from (10, 20) to
    // (109, 49) is 109 - 10 + 1 = 100 wide and 49 - 20 + 1 = 30 high. With fewer than two points
    // it is a null rectangle, and a third point does not stretch it.
    const std::pair<int, QRect> rects[] = {
        {0, QRect()}, {1, QRect()}, {2, QRect(10, 20, 100, 30)}, {3, QRect(10, 20, 100, 30)}};
    for (const auto &c : rects) {
        const Answer a = answer(answerchain::PPt, textBroadcast([&](kodec::Pencil_TextPencil *text) {
            const int xs[] = {10, 109, 500};
            const int ys[] = {20, 49, 600};
            for (int i = 0; i < c.first; ++i)
                point(text, xs[i], ys[i]);
        }));
        ASSERT_NE(a.as<text_struct>(), nullptr) << c.first;
        EXPECT_EQ(a.as<text_struct>()->rect, c.second) << c.first << " points";
    }

    // The fallback size is read from a default font at run time, since it can differ between
    // platforms and settings.
    const double ownSize = QFont().pointSizeF();
    // A font text counts when it is a number above zero, fractions included. Empty text, a word, a
    // negative number and zero all leave the default size.
    const std::pair<const char *, double> fonts[] = {
        {"14", 14.0}, {"10.5", 10.5}, {"", ownSize}, {"big", ownSize}, {"-3", ownSize}, {"0", ownSize}};
    for (const auto &c : fonts) {
        const Answer a = answer(answerchain::PPt, textBroadcast([&](kodec::Pencil_TextPencil *text) {
            text->set_font(c.first);
            // The content is sent with every font text, so that a size which cannot be used is
            // shown not to cost the text itself.
            text->set_content("F = m a");
        }));
        ASSERT_NE(a.as<text_struct>(), nullptr) << c.first;
        EXPECT_EQ(a.as<text_struct>()->font.pointSizeF(), c.second) << "font text \"" << c.first << "\"";
        EXPECT_EQ(a.as<text_struct>()->content, QStringLiteral("F = m a"));
    }
}

// Puts each number at the end of its wire type's range and checks what the record's own type makes
// of it.
TEST(PPtAnswers, AShapesNumbersKeepTheirRange)
{
    kodec::ResponseMessage body;
    kodec::BoardPencil *pencil = body.mutable_add_board_pencil_broadcast();
    pencil->set_type(3);
    pencil->set_width(4294967295u);
    kodec::BoardPencil_ShapePencil *shape = pencil->mutable_shape_pencil();
    // The same wire value as the width above, but the record holds it as a floating-point number,
    // so it stays 4294967295 where the width becomes -1.
    shape->set_line_width(4294967295u);
    kodec::Point *point = shape->add_points();
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type.
    point->set_x(-2147483647 - 1);
    point->set_y(2147483647);
    // 0.75 is exact in binary, which is why the pressure can be compared with plain equality.
    point->set_width(0.75f);
    // All 64 bits set, which reads as -1 in the record's signed time.
    point->set_time(18446744073709551615ull);
    const Answer a = answer(answerchain::PPt, package(kodec::ADD_BOARD_PENCIL_BORADCAST, body));
    const device_struct *stroke = a.as<device_struct>();
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->line_width, 4294967295.0);
    EXPECT_EQ(stroke->width, -1) << "the size's bit pattern";
    ASSERT_EQ(stroke->points.size(), 1);
    EXPECT_EQ(stroke->points.at(0).x, -2147483648.0);
    EXPECT_EQ(stroke->points.at(0).y, 2147483647.0);
    EXPECT_EQ(stroke->points.at(0).pressure, 0.75f);
    EXPECT_EQ(stroke->points.at(0).time, qint64(-1));
    EXPECT_EQ(a.values, (QList<QVariant>{QStringLiteral("ADD_BOARD_PENCIL_BORADCAST"), 562, qint64(3)}));
}

TEST(PPtAnswers, AbsentMembersGiveRecordsOfDefaults)
{
    // No body is passed, so the type alone has to lead to a record, one with an empty list.
    const Answer info = answer(answerchain::PPt, package(kodec::GET_PPT_INFO_RES));
    ASSERT_NE(info.as<getPptInfo>(), nullptr);
    EXPECT_TRUE(info.as<getPptInfo>()->ppts.isEmpty());
    EXPECT_EQ(info.values, values(QStringLiteral("GET_PPT_INFO_RES"), 61));

    const Answer list = answer(answerchain::PPt, package(kodec::GET_BOARD_PENCIL_LIST_RES));
    ASSERT_NE(list.as<PenList>(), nullptr);
    EXPECT_TRUE(list.as<PenList>()->pens.isEmpty());
    // This answer reports its element count even when there is no list: a third value of 0, where
    // the one above ends after the name and number.
    EXPECT_EQ(list.values, (QList<QVariant>{QStringLiteral("GET_BOARD_PENCIL_LIST_RES"), 581, 0}));

    // Without the flag that says there is no media, the status is one of zeros.
    const Answer media = answer(answerchain::PPt, package(kodec::GET_MEDIA_STATUS_LOCATION_RES));
    ASSERT_NE(media.as<mediaStatus>(), nullptr);
    EXPECT_EQ(media.as<mediaStatus>()->bottom_right, QPoint(0, 0));
}

TEST(PPtAnswers, TheAnimationStepIsNotReportedAndOtherTypesAreLeftUntouched)
{
    // The step has to reach the record while the report stays empty: no values at all, and just
    // the two keys that other answers have as well.
    kodec::ResponseMessage body;
    body.mutable_get_ppt_animation_current_step_res()->set_current_step(3);
    const Answer step = answer(answerchain::PPt, package(kodec::GET_PPT_ANIMATION_CURRENT_STEP_RES, body));
    ASSERT_NE(step.as<ppt>(), nullptr);
    EXPECT_EQ(step.as<ppt>()->step, 3);
    EXPECT_TRUE(step.values.isEmpty());
    EXPECT_EQ(step.keys.size(), 2);

    // The undo broadcasts and the exercise broadcasts are not this family's.
    for (const kodec::MsgType type : {kodec::PPT_PENCIL_UNDO_BROADCAST, kodec::BOARD_PENCIL_REDO_BROADCAST,
                                      kodec::COURSEWARE_EXERCISE_START_BROADCAST, kodec::CHAT_BROADCAST}) {
        // For types outside the family nothing may be built or reported, so that a later family
        // can still take them.
        const Answer a = answer(answerchain::PPt, package(type));
        EXPECT_FALSE(a.built) << int(type);
        EXPECT_TRUE(a.values.isEmpty()) << int(type);
        EXPECT_EQ(a.keys.size(), 2) << int(type);
    }
}
