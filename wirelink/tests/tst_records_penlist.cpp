// The element lists' ownership: deep copies and copy assignments, moves and destruction.
//
// Also built with AddressSanitizer (wirelink/fuzz, the clang build): there an element deleted
// twice, read after its deletion, or never deleted fails the run.
#include <wirelink/penlist.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests who owns the elements that a PenList holds as raw pointers. The helpers allocate a text, a
// stroke and a clear, threeKinds() hands them to a list, and expectSameElements() compares a copy
// with its source element by element. CountedStroke counts destructor calls, so the tests can tell
// that replaced or abandoned elements are deleted exactly once. Together they fix the rules:
// copying makes new elements, moving hands over the same ones, and destroying a list deletes what
// it still holds. The later tests cover how an element's type decides which record its copy
// becomes, and the default values.
text_struct *text(int pencilId)
{
    auto *element = new text_struct;
    element->type = ElementText;
    element->pencil_id = pencilId;
    element->ppt_id = QStringLiteral("ppt-501");
    element->page_num = 3;
    element->width = 1280;
    element->height = 720;
    element->color = QColor(10, 20, 30, 40);
    element->content = QStringLiteral("F = m a");
    // The size is fractional on purpose of the comparison: a copy that passed through a whole
    // number of points would lose the half.
    element->font.setPointSizeF(10.5);
    element->rect = QRect(10, 20, 100, 30);
    return element;
}

// Most fields are set away from their defaults, so a field left out when copying shows up as a
// difference.
device_struct *stroke(int pencilId)
{
    auto *element = new device_struct;
    element->type = ElementPencil;
    element->pencil_id = pencilId;
    element->msg_no = QStringLiteral("{stroke}");
    element->is_revoked = true;
    element->inner_index = 2;
    element->line_width = 2.5;
    element->is_use_tablet = true;
    element->points = {{1.5, 2.5, 0.25f, 100}, {3.0, 4.0, 0.5f, 116}};
    return element;
}

// A clear uses the same record as a stroke but has no points; only its type tells the two apart.
device_struct *clear(int pencilId)
{
    auto *element = new device_struct;
    element->type = ElementClear;
    element->pencil_id = pencilId;
    return element;
}

// A list of a text, a pencil stroke and a clear, at step 4.
std::unique_ptr<PenList> threeKinds()
{
    auto list = std::make_unique<PenList>();
    // The list takes ownership of the three pointers. Their order matters: tests cast index 0 to a
    // text and index 1 to a stroke without checking.
    list->pens = {text(1), stroke(2), clear(3)};
    list->current_step = 4;
    list->extra = QStringLiteral("base");
    return list;
}

// A failing ASSERT leaves only this helper, not the test that called it, so the caller's later
// lines still run.
void expectSameElements(const PenList &copy, const PenList &source)
{
    ASSERT_EQ(copy.pens.size(), source.pens.size());
    EXPECT_EQ(copy.current_step, source.current_step);
    EXPECT_EQ(copy.extra, source.extra);
    for (int i = 0; i < source.pens.size(); ++i) {
        const board_struct *a = copy.pens.at(i);
        const board_struct *b = source.pens.at(i);
        // Equal pointers would mean that two lists own one element and that both would delete it.
        EXPECT_NE(a, b) << i << ": a new element";
        EXPECT_EQ(a->type, b->type) << i;
        EXPECT_EQ(a->pencil_id, b->pencil_id) << i;
        EXPECT_EQ(a->ppt_id, b->ppt_id) << i;
        EXPECT_EQ(a->msg_no, b->msg_no) << i;
        EXPECT_EQ(a->color, b->color) << i;
        EXPECT_EQ(a->is_revoked, b->is_revoked) << i;
        EXPECT_EQ(a->inner_index, b->inner_index) << i;
        if (b->type == ElementText) {
            // The copy's real type is under test, so it is checked with dynamic_cast. The source
            // was built by the helpers with matching type and record, so static_cast is enough for
            // it.
            const auto *t = dynamic_cast<const text_struct *>(a);
            ASSERT_NE(t, nullptr) << i;
            const auto *s = static_cast<const text_struct *>(b);
            EXPECT_EQ(t->content, s->content);
            EXPECT_EQ(t->font.pointSizeF(), s->font.pointSizeF());
            EXPECT_EQ(t->rect, s->rect);
        } else {
            // Each type other than text takes this branch, the clear included; its empty points
            // make the loop below run zero times.
            const auto *d = dynamic_cast<const device_struct *>(a);
            ASSERT_NE(d, nullptr) << i;
            const auto *s = static_cast<const device_struct *>(b);
            ASSERT_EQ(d->points.size(), s->points.size()) << i;
            for (int p = 0; p < s->points.size(); ++p) {
                EXPECT_EQ(d->points.at(p).x, s->points.at(p).x);
                EXPECT_EQ(d->points.at(p).y, s->points.at(p).y);
                EXPECT_EQ(d->points.at(p).pressure, s->points.at(p).pressure);
                EXPECT_EQ(d->points.at(p).time, s->points.at(p).time);
            }
            EXPECT_EQ(d->line_width, s->line_width) << i;
            EXPECT_EQ(d->is_use_tablet, s->is_use_tablet) << i;
        }
    }
}

// An element that counts its destruction.
struct CountedStroke : device_struct
{
    // The counter is borrowed, not owned. It has to outlive the element, which is why the tests
    // declare it before the list.
    explicit CountedStroke(int *deaths)
        : deaths(deaths)
    {
    }
    // The override compiles only because the base destructor is virtual, and that is also what
    // makes the count work when a list deletes the element through a board_struct pointer.
    ~CountedStroke() override { ++*deaths; }
    int *deaths;
};

} // namespace

TEST(PenListOwnership, ACopyHasNewElementsOfTheirOwnKindAndOutlivesNothing)
{
    std::unique_ptr<PenList> source = threeKinds();
    {
        // The inner scope destroys the copy while the source lives on. Elements shared between the
        // two would be freed here and read again below.
        const PenList copy(*source);
        expectSameElements(copy, *source);
    }
    // The copy is gone; the source's elements are its own and still whole.
    static_cast<device_struct *>(source->pens.at(1))->points.append({5.0, 6.0, 0.0f, 130});
    EXPECT_EQ(static_cast<text_struct *>(source->pens.at(0))->content, QStringLiteral("F = m a"));

    // And the other way round: the source goes first.
    auto copy = std::make_unique<PenList>(*source);
    source.reset();
    ASSERT_EQ(copy->pens.size(), 3);
    // Two points from stroke() plus the one appended to the source before this copy was made.
    EXPECT_EQ(static_cast<device_struct *>(copy->pens.at(1))->points.size(), 3);
}

TEST(PenListOwnership, CopyAssignmentReplacesTheOldElementsWithCopies)
{
    int deaths = 0;
    const std::unique_ptr<PenList> source = threeKinds();
    PenList target;
    // The target starts with two elements and receives three, so the old ones can't simply be
    // overwritten in place.
    target.pens = {new CountedStroke(&deaths), new CountedStroke(&deaths)};
    target = *source;
    EXPECT_EQ(deaths, 2) << "the old elements are deleted once each";
    expectSameElements(target, *source);

    // Assigning a list to itself keeps its elements.
    const board_struct *first = target.pens.first();
    PenList &alias = target;
    // Deleting the old elements before copying would destroy the very elements to be copied. The
    // unchanged first pointer shows that they were neither deleted nor replaced.
    target = alias;
    ASSERT_EQ(target.pens.size(), 3);
    EXPECT_EQ(target.pens.first(), first);
}

TEST(PenListOwnership, MovesHandTheElementsOver)
{
    std::unique_ptr<PenList> source = threeKinds();
    const board_struct *first = source->pens.first();

    PenList moved(std::move(*source));
    // The source has to be left empty: if it kept the pointers, its destructor would delete
    // elements that now belong to the other list.
    EXPECT_TRUE(source->pens.isEmpty());
    ASSERT_EQ(moved.pens.size(), 3);
    EXPECT_EQ(moved.pens.first(), first);
    EXPECT_EQ(moved.current_step, 4);

    int deaths = 0;
    PenList target;
    target.pens = {new CountedStroke(&deaths)};
    target = std::move(moved);
    // The one death is the target's former element. The three handed over keep their addresses and
    // are deleted when target goes out of scope.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(moved.pens.isEmpty());
    EXPECT_EQ(target.pens.first(), first);
    source.reset(); // deletes nothing it handed over
}

TEST(PenListOwnership, DestroyingAListDeletesEachElementOnce)
{
    int deaths = 0;
    {
        PenList list;
        list.pens = {new CountedStroke(&deaths), new CountedStroke(&deaths), new CountedStroke(&deaths)};
    }
    EXPECT_EQ(deaths, 3);

    // Through the base, as the dispatch deletes a record.
    deaths = 0;
    auto *list = new PenList;
    list->pens = {new CountedStroke(&deaths)};
    // The copied element is a new device_struct and not a CountedStroke, so only the original adds
    // to the count, which therefore stops at 1.
    const PenList copy(*list);
    delete static_cast<Context *>(list);
    EXPECT_EQ(deaths, 1) << "the copy's element is a device_struct of its own";
    EXPECT_EQ(copy.pens.size(), 1);
}

TEST(PenListOwnership, AnElementIsCopiedIntoTheRecordOfItsKind)
{
    // A bare board_struct of a shape's kind becomes a device_struct with its common fields.
    board_struct bare;
    bare.type = ElementArrow;
    bare.pencil_id = 9;
    bare.color = QColor(1, 2, 3);
    // copyElement() returns a new element that the caller must delete, here through the unique_ptr
    // and further down by the list that receives it.
    const std::unique_ptr<board_struct> fromBare(PenList::copyElement(&bare));
    const auto *device = dynamic_cast<const device_struct *>(fromBare.get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->pencil_id, 9);
    EXPECT_EQ(device->color, QColor(1, 2, 3));
    EXPECT_TRUE(device->points.isEmpty());
    EXPECT_EQ(PenList::copyElement(nullptr), nullptr);

    // The kind decides, so a reader that goes by the kind reads each copy as what it is; a
    // source that is not the record of its kind gives its common fields only.
    device_struct textKindedStroke;
    textKindedStroke.type = ElementText;
    textKindedStroke.pencil_id = 21;
    textKindedStroke.points = {{1.0, 2.0, 0.0f, 3}};
    text_struct strokeKindedText;
    strokeKindedText.type = ElementPencil;
    strokeKindedText.pencil_id = 22;
    strokeKindedText.content = QStringLiteral("lost");
    board_struct bareText;
    bareText.type = ElementText;
    bareText.pencil_id = 23;

    PenList mixed;
    // A list deletes its elements, so the records on the stack can't go in themselves; heap copies
    // of them do. Copying the list then copies those a second time, and their types must still
    // match their records.
    mixed.pens = {text(1), stroke(2), clear(3), PenList::copyElement(&textKindedStroke),
                  PenList::copyElement(&strokeKindedText), PenList::copyElement(&bareText)};
    const PenList copy(mixed);
    ASSERT_EQ(copy.pens.size(), 6);
    for (int i = 0; i < copy.pens.size(); ++i) {
        const board_struct *element = copy.pens.at(i);
        if (element->type == ElementText)
            EXPECT_NE(dynamic_cast<const text_struct *>(element), nullptr) << i;
        else
            EXPECT_NE(dynamic_cast<const device_struct *>(element), nullptr) << i;
        EXPECT_EQ(element->pencil_id, mixed.pens.at(i)->pencil_id) << i;
    }
    // Index 3 came from a stroke marked as text and has no content to take over. Index 4 came from
    // a text marked as pencil, so "lost" is dropped and there are no points.
    EXPECT_TRUE(static_cast<const text_struct *>(copy.pens.at(3))->content.isEmpty());
    EXPECT_TRUE(static_cast<const device_struct *>(copy.pens.at(4))->points.isEmpty());

    // A text copied from a list with a null entry among its elements.
    PenList withNull;
    // The null keeps its place in the copy, so the text stays at index 1 and indexes agree between
    // the two lists.
    withNull.pens = {nullptr, text(5)};
    const PenList copyWithNull(withNull);
    EXPECT_EQ(copyWithNull.pens.at(0), nullptr);
    ASSERT_NE(dynamic_cast<const text_struct *>(copyWithNull.pens.at(1)), nullptr);
}

TEST(ElementRecords, StartEmptyWithAnInvalidColour)
{
    // Inside this test the locals stroke and text hide the helper functions of the same names.
    const device_struct stroke;
    const text_struct text;
    const PenList list;
    EXPECT_EQ(stroke.pencil_id, 0);
    EXPECT_EQ(stroke.type, ElementNone);
    EXPECT_FALSE(stroke.color.isValid());
    EXPECT_FALSE(stroke.is_revoked);
    EXPECT_TRUE(stroke.points.isEmpty());
    EXPECT_EQ(stroke.line_width, 0.0);
    EXPECT_TRUE(text.content.isEmpty());
    EXPECT_TRUE(text.rect.isNull());
    EXPECT_TRUE(list.pens.isEmpty());
    EXPECT_EQ(list.current_step, 0);
}
