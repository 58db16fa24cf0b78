// The page cache's line format: the lines elements give, and what lines give back at another size.
//
// Also built with AddressSanitizer (tavora/whiteboard/fuzz, the clang build): a read past a line's
// data fails the run there.
#include "pagecacheline.h"

#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace pagecache;

namespace {

// A line is fields joined by '#', each the hex of its text. A stroke has 13 fixed fields and then
// one field per point, so this one has 15.
const QString kPencilLine = QStringLiteral(
    "33#3432#323338#3433#3335#323535#33#373438#343230#3137#30#30#30#31302e353a32303a302e353a31323334"
    "#31313a32313a302e37353a31323530");
// A text has 15 fields too, but laid out differently: the font size stands at 6 where a stroke has
// its line width, and the content at 7 moves the width and height to 8 and 9.
const QString kTextLine = QStringLiteral(
    "39#3432#30#30#30#323535#3132#4869#373438#343230#3138#30#30#3130303a3530#3135393a3739");

// The pencil stroke of the first example line.
device_struct pencilStroke()
{
    // The values must agree with the first example line field by field. 10.5, 0.5 and 0.75 are
    // exact in binary, so the tests can compare them with plain equality after scaling.
    device_struct stroke;
    stroke.type = ElementPencil;
    stroke.ppt_id = QStringLiteral("42");
    stroke.color = QColor(238, 43, 35, 255);
    stroke.line_width = 3;
    stroke.width = 748;
    stroke.height = 420;
    stroke.pencil_id = 17;
    stroke.points = {{10.5, 20, 0.5f, 1234}, {11, 21, 0.75f, 1250}};
    return stroke;
}

// The text of the second example line.
text_struct hiText()
{
    text_struct text;
    text.type = ElementText;
    text.ppt_id = QStringLiteral("42");
    text.color = QColor(0, 0, 0, 255);
    text.font.setPointSize(12);
    text.content = QStringLiteral("Hi");
    text.width = 748;
    text.height = 420;
    text.pencil_id = 18;
    // QRect's corners are inclusive: these two make a box of 60 by 30, and bottomRight() gives
    // back exactly (159, 79), which is what the line stores.
    text.rect = QRect(QPoint(100, 50), QPoint(159, 79));
    return text;
}

// A line of the given texts, each field hex-encoded.
QString lineOf(const QStringList &fields)
{
    // Takes plain texts, the counterpart of decodedFields: decode a line, change one field, and
    // encode it again. Hex digits never contain '#', so a field's own text cannot add a separator.
    QStringList encoded;
    for (const QString &field : fields)
        encoded << hexOfText(field);
    return encoded.join(QLatin1Char('#'));
}

// The plain texts of a line's fields. The split keeps empty fields, so an index means the same
// field even when an earlier one is empty.
QStringList decodedFields(const QString &line)
{
    QStringList fields;
    for (const QString &field : line.split(QLatin1Char('#')))
        fields << textOfHex(field);
    return fields;
}

// Reads a line and hands it on as the concrete record type. Null means either that the line gave
// no element or that the element is of another type, so a caller checks for null before looking
// inside.
template <typename Record>
std::unique_ptr<Record> readAs(const QString &line, int width, int height)
{
    std::unique_ptr<board_struct> element = penFromCacheLine(line, width, height);
    auto *record = dynamic_cast<Record *>(element.get());
    if (!record)
        return nullptr;
    // Ownership moves only after the cast has succeeded. On the null return above, the element is
    // still owned here and is freed.
    element.release();
    return std::unique_ptr<Record>(record);
}

} // namespace

TEST(PageCacheLine, TheExampleElementsGiveTheirLinesByteForByte)
{
    const device_struct stroke = pencilStroke();
    EXPECT_EQ(penToCacheLine(&stroke), kPencilLine);
    const text_struct text = hiText();
    EXPECT_EQ(penToCacheLine(&text), kTextLine);

    // A clear is written as a bare word, not as hex fields, so its id of 5 appears nowhere in the
    // line.
    device_struct clear;
    clear.type = ElementClear;
    clear.pencil_id = 5;
    EXPECT_EQ(penToCacheLine(&clear), QStringLiteral("CLEAR"));
    EXPECT_TRUE(penToCacheLine(nullptr).isEmpty());
}

TEST(PageCacheLine, TheExampleLinesReadBackAtAnotherSurfaceSize)
{
    // Twice the stored 748 by 420, so positions and the line width double: x 10.5 becomes 21 and
    // width 3 becomes 6. Pressure and time are not lengths and stay as stored.
    const std::unique_ptr<device_struct> stroke = readAs<device_struct>(kPencilLine, 1496, 840);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->type, ElementPencil);
    EXPECT_EQ(stroke->pencil_id, 17);
    EXPECT_EQ(stroke->ppt_id, QStringLiteral("42"));
    EXPECT_EQ(stroke->color, QColor(238, 43, 35, 255));
    EXPECT_EQ(stroke->line_width, 6.0);
    EXPECT_FALSE(stroke->is_use_tablet);
    EXPECT_FALSE(stroke->is_revoked);
    ASSERT_EQ(stroke->points.size(), 2);
    EXPECT_EQ(stroke->points.at(0).x, 21.0);
    EXPECT_EQ(stroke->points.at(0).y, 40.0);
    EXPECT_EQ(stroke->points.at(0).pressure, 0.5f);
    EXPECT_EQ(stroke->points.at(0).time, 1234);
    EXPECT_EQ(stroke->points.at(1).x, 22.0);
    EXPECT_EQ(stroke->points.at(1).y, 42.0);
    EXPECT_EQ(stroke->points.at(1).pressure, 0.75f);
    EXPECT_EQ(stroke->points.at(1).time, 1250);
    // Its coordinates already belong to the reading surface; the reader of a page sets the page.
    EXPECT_EQ(stroke->width, 0);
    EXPECT_EQ(stroke->height, 0);
    EXPECT_EQ(stroke->page_num, 0);

    // Half the stored size, so the 12 point font comes back at 6 points.
    const std::unique_ptr<text_struct> text = readAs<text_struct>(kTextLine, 374, 210);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->type, ElementText);
    EXPECT_EQ(text->pencil_id, 18);
    EXPECT_EQ(text->content, QStringLiteral("Hi"));
    EXPECT_EQ(text->color, QColor(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(text->font.pointSizeF(), 6.0);
    // The style hint and the antialiasing choice have no field in the line; the reader sets them
    // on each font it builds.
    EXPECT_EQ(text->font.styleHint(), QFont::SansSerif);
    EXPECT_TRUE(text->font.styleStrategy() & QFont::NoAntialias);
    EXPECT_EQ(text->rect.topLeft(), QPoint(50, 25));
    // The corners are scaled one by one and cut to whole pixels: 159 / 2 = 79.5 gives 79, and 79 /
    // 2 = 39.5 gives 39.
    EXPECT_EQ(text->rect.bottomRight(), QPoint(79, 39));
    EXPECT_EQ(text->width, 0);

    // The line as a file gives it, with its line feed, reads the same.
    const std::unique_ptr<device_struct> withFeed =
        readAs<device_struct>(kPencilLine + QLatin1Char('\n'), 1496, 840);
    ASSERT_NE(withFeed, nullptr);
    EXPECT_EQ(withFeed->points.size(), 2);
    EXPECT_EQ(withFeed->points.at(1).time, 1250);
}

TEST(PageCacheLine, LinesThatGiveNothing)
{
    const QStringList stroke = decodedFields(kPencilLine);
    const QStringList text = decodedFields(kTextLine);
    // Takes the list by value, so each case changes one field of its own copy and the two base
    // lists stay intact for the next case.
    const auto with = [](QStringList fields, int index, const QString &value) {
        fields[index] = value;
        return fields;
    };
    struct Case
    {
        const char *what;
        QString line;
    };
    // Each line here must be refused as a whole: one malformed point drops the entire stroke, not
    // just that point. A text needs exactly 15 fields and a stroke at least 12. A stored width or
    // height of 0 gives no scale to read by. The width is field 7 in a stroke but 8 in a text,
    // hence the different indexes.
    const Case cases[] = {
        {"an empty line", QString()},
        {"the clear line", QStringLiteral("CLEAR")},
        {"a text line of 14 fields", lineOf(text.mid(0, 14))},
        {"a text line of 16 fields", lineOf(text + QStringList{QStringLiteral("1:2")})},
        {"a stroke line of 11 fields", lineOf(stroke.mid(0, 11))},
        {"a point of three parts", lineOf(with(stroke, 14, QStringLiteral("11:21:0.75")))},
        {"a point of five parts", lineOf(with(stroke, 13, QStringLiteral("10.5:20:0.5:1234:1")))},
        {"an empty point field", lineOf(stroke + QStringList{QString()})},
        {"a stroke stored at width 0", lineOf(with(stroke, 7, QStringLiteral("0")))},
        {"a stroke stored at height 0", lineOf(with(stroke, 8, QStringLiteral("0")))},
        {"a stroke whose width is no number", lineOf(with(stroke, 7, QStringLiteral("wide")))},
        {"a text stored at width 0", lineOf(with(text, 8, QStringLiteral("0")))},
        {"a text stored at height 0", lineOf(with(text, 9, QStringLiteral("0")))},
        {"a box corner of one number", lineOf(with(text, 13, QStringLiteral("100")))},
        {"a box corner of three numbers", lineOf(with(text, 14, QStringLiteral("159:79:1")))},
        {"a box corner that is no number", lineOf(with(text, 14, QStringLiteral("159:far")))},
        {"a kind that is no number", lineOf(with(stroke, 0, QStringLiteral("pencil")))},
        {"the spray's kind", lineOf(with(stroke, 0, QStringLiteral("5")))},
        {"the clear's kind", lineOf(with(stroke, 0, QStringLiteral("10")))},
        {"no kind", lineOf(with(stroke, 0, QStringLiteral("0")))},
        {"a kind past the last", lineOf(with(stroke, 0, QStringLiteral("12")))},
        {"a pencil's kind alone", QStringLiteral("33")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(penFromCacheLine(c.line, 1496, 840), nullptr) << c.what;
}

TEST(PageCacheLine, NumbersTimesAndTextsOfEveryShape)
{
    // A time past 32 bits is written as it is and reads back as 0, as does a negative one.
    device_struct stroke = pencilStroke();
    // The last time is 2^32 - 1, the largest that still reads back as itself; the other two lie
    // outside the range on either side.
    stroke.points = {{1, 2, 0.5f, 5000000000LL}, {3, 4, 0.5f, -7}, {5, 6, 0.5f, 4294967295LL}};
    const QString line = penToCacheLine(&stroke);
    // Field 13 is the first point, after the 13 fixed fields 0 to 12. The writer does not limit
    // the time; only the reader does.
    EXPECT_EQ(textOfHex(line.split(QLatin1Char('#')).at(13)), QStringLiteral("1:2:0.5:5000000000"));
    std::unique_ptr<device_struct> back = readAs<device_struct>(line, 748, 420);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->points.size(), 3);
    EXPECT_EQ(back->points.at(0).time, 0);
    EXPECT_EQ(back->points.at(1).time, 0);
    EXPECT_EQ(back->points.at(2).time, 4294967295LL);

    // Coordinates as printf's "%g" writes them, in any locale; a point's text that is no number reads as 0.
    stroke.points = {{1234565.0, 0.1 + 0.2, 1e-5f, 7}, {-0.0, -3.25, 2.0f, 8}};
    const QStringList fields = decodedFields(penToCacheLine(&stroke));
    // Six significant digits are kept, so large coordinates lose precision: 1234565 is written as
    // 1.23456e+06. The same rounding turns 0.1 + 0.2 into a clean 0.3.
    EXPECT_EQ(fields.at(13), QStringLiteral("1.23456e+06:0.3:1e-05:7"));
    EXPECT_EQ(fields.at(14), QStringLiteral("-0:-3.25:2:8"));
    QStringList odd = fields;
    // Four parts, so the point keeps its shape and the line is accepted. "nan" and "inf" matter
    // most: Qt's own number parsing accepts both, yet they must come back as 0 and not reach the
    // drawing coordinates.
    odd[14] = QStringLiteral("far:nan:inf:soon");
    back = readAs<device_struct>(lineOf(odd), 748, 420);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->points.at(1).x, 0.0);
    EXPECT_EQ(back->points.at(1).y, 0.0);
    EXPECT_EQ(back->points.at(1).pressure, 0.0f);
    EXPECT_EQ(back->points.at(1).time, 0);

    // Negative numbers, and a line width truncated toward zero.
    stroke.pencil_id = -3;
    // Rounding down would give -3 here; cutting the fraction gives the -2 expected below.
    stroke.line_width = -2.9;
    const QStringList negative = decodedFields(penToCacheLine(&stroke));
    EXPECT_EQ(negative.at(9), QStringLiteral("-3"));
    EXPECT_EQ(negative.at(6), QStringLiteral("-2"));
    EXPECT_EQ(hexOfNumber(-5), QStringLiteral("2d35"));

    // Texts holding the separators come back unchanged.
    text_struct text = hiText();
    text.content = QStringLiteral("a#b:c # 1:2");
    text.ppt_id = QStringLiteral("ppt#:7");
    const QString textLine = penToCacheLine(&text);
    // 14 separators join 15 fields, so the '#' characters in the content and the id added none.
    // The ':' inside the two corner fields is hex as well, which is why the line shows no colon at
    // all.
    EXPECT_EQ(textLine.count(QLatin1Char('#')), 14);
    EXPECT_FALSE(textLine.contains(QLatin1Char(':')));
    const std::unique_ptr<text_struct> textBack = readAs<text_struct>(textLine, 748, 420);
    ASSERT_NE(textBack, nullptr);
    EXPECT_EQ(textBack->content, text.content);
    EXPECT_EQ(textBack->ppt_id, text.ppt_id);
    EXPECT_EQ(textBack->rect, text.rect);

    // An empty courseware id is an empty field, and reads back as an empty text.
    stroke = pencilStroke();
    stroke.ppt_id.clear();
    const QString empty = penToCacheLine(&stroke);
    // The empty id leaves two separators side by side. Dropping the field instead would shift
    // every later one, and the red channel would be read as the id.
    EXPECT_TRUE(empty.startsWith(QStringLiteral("33##323338#"))) << empty.toStdString();
    back = readAs<device_struct>(empty, 748, 420);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->ppt_id.isEmpty());
}

TEST(PageCacheLine, FieldCountsOfStrokesAndTexts)
{
    // A stroke without points is exactly its 13 fields and reads back without points.
    device_struct noPoints = pencilStroke();
    noPoints.points.clear();
    // The index and both flags are set away from their defaults, so reading them back proves that
    // they came from the line.
    noPoints.inner_index = 2;
    noPoints.is_use_tablet = true;
    noPoints.is_revoked = true;
    const QString line = penToCacheLine(&noPoints);
    EXPECT_EQ(line.split(QLatin1Char('#')).size(), 13);
    std::unique_ptr<device_struct> back = readAs<device_struct>(line, 748, 420);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->points.isEmpty());
    EXPECT_EQ(back->inner_index, 2);
    EXPECT_TRUE(back->is_use_tablet);
    EXPECT_TRUE(back->is_revoked);

    // A line of 12 fields has no inner index.
    QStringList fields = line.split(QLatin1Char('#')).mid(0, 12);
    // These fields are still hex, so they are joined directly; lineOf would encode them a second
    // time.
    back = readAs<device_struct>(fields.join(QLatin1Char('#')), 748, 420);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->inner_index, 0);

    // Every shape kind reads back as itself.
    for (int kind : {ElementEraser, ElementSolidLine, ElementRectangle, ElementEllipse, ElementArrow,
                     ElementDashedLine}) {
        device_struct shape = pencilStroke();
        shape.type = kind;
        back = readAs<device_struct>(penToCacheLine(&shape), 748, 420);
        ASSERT_NE(back, nullptr) << kind;
        EXPECT_EQ(back->type, kind);
        EXPECT_EQ(back->points.size(), 2) << kind;
    }

    // A text is always 15 fields; a font sized in pixels writes -1 and reads back with a default font.
    text_struct pixels = hiText();
    // A QFont sized in pixels reports a point size of -1. The reader must not scale that number,
    // so it leaves the font at its default size.
    pixels.font.setPixelSize(30);
    const QStringList textFields = decodedFields(penToCacheLine(&pixels));
    ASSERT_EQ(textFields.size(), 15);
    EXPECT_EQ(textFields.at(6), QStringLiteral("-1"));
    const std::unique_ptr<text_struct> textBack = readAs<text_struct>(lineOf(textFields), 748, 420);
    ASSERT_NE(textBack, nullptr);
    EXPECT_EQ(textBack->font.pointSizeF(), QFont().pointSizeF());
}

TEST(PageCacheLine, RecordsThatAreNotWhatTheirKindNamesGiveTheirCommonFields)
{
    // The kind picks the layout, while the record's real class decides what can be filled in. A
    // stroke marked as text still gives 15 fields, with the content empty because a device_struct
    // has none.
    device_struct textKinded = pencilStroke();
    textKinded.type = ElementText;
    const QStringList asText = decodedFields(penToCacheLine(&textKinded));
    ASSERT_EQ(asText.size(), 15);
    EXPECT_TRUE(asText.at(7).isEmpty());

    text_struct strokeKinded = hiText();
    strokeKinded.type = ElementArrow;
    const QStringList asStroke = decodedFields(penToCacheLine(&strokeKinded));
    // The opposite mismatch gives the 13 fixed fields and no points, since a text has none to
    // write.
    EXPECT_EQ(asStroke.size(), 13);

    // Colour channels outside a byte are held within it.
    QStringList fields = decodedFields(kPencilLine);
    // Fields 2 and 5 are red and alpha: 300 becomes 255 and -4 becomes 0. QColor itself would make
    // the whole colour invalid when given such values.
    fields[2] = QStringLiteral("300");
    fields[5] = QStringLiteral("-4");
    const std::unique_ptr<device_struct> back = readAs<device_struct>(lineOf(fields), 748, 420);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->color, QColor(255, 43, 35, 0));
}

TEST(PageCacheLine, FieldCodecs)
{
    struct Case
    {
        const char *what;
        QString hex;
        QString text;
    };
    // Digits are paired after everything else is skipped, so a pair may span a gap: "34 3-2" is
    // read as 34 and 32. A last digit without a partner makes no byte.
    const Case decodings[] = {
        {"nothing", QString(), QString()},
        {"a number", QStringLiteral("3137"), QStringLiteral("17")},
        {"upper-case digits", QStringLiteral("4A4b"), QStringLiteral("JK")},
        {"a line feed and other non-digits skipped", QStringLiteral("34 3-2\n"), QStringLiteral("42")},
        {"an odd last digit left out", QStringLiteral("34323"), QStringLiteral("42")},
        {"UTF-8", QStringLiteral("e9bb91e69dbf"), QStringLiteral("\u9ed1\u677f")},
    };
    for (const Case &c : decodings)
        EXPECT_EQ(textOfHex(c.hex), c.text) << c.what;

    // Two characters of three UTF-8 bytes each, hence 12 hex digits.
    EXPECT_EQ(hexOfText(QStringLiteral("\u9ed1\u677f")), QStringLiteral("e9bb91e69dbf"));
    // The text ends at its first null character; what follows it is not written.
    EXPECT_EQ(hexOfText(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("6162"));
    EXPECT_TRUE(hexOfText(QString()).isEmpty());
    EXPECT_EQ(hexOfNumber(0), QStringLiteral("30"));
    // Above the 32-bit range, so the number has to stay 64 bits wide all the way to its ten
    // digits.
    EXPECT_EQ(hexOfNumber(5000000000LL), QStringLiteral("35303030303030303030"));
}
