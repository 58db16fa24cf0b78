// Nine-patch stretching, ISO times in two time zones and the list dialog.
#include <corekit/kxtimeutils.h>
#include <corekit/kxutil.h>
#include <corekit/popuplistdialog.h>

#include "widgetsupport.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

// A 30 x 30 source whose every pixel differs, so that any shift shows.
QPixmap patterned()
{
    QImage image(30, 30, QImage::Format_ARGB32);
    // The largest channel values are 29 * 8 = 232 and 58 * 4 = 232, so none leaves the range of 0
    // to 255.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixelColor(x, y, QColor(x * 8, y * 8, (x + y) * 4));
    return QPixmap::fromImage(image);
}

// Images of different formats do not compare equal, so every cut-out is brought to the same one
// before a comparison.
QImage region(const QImage &image, int x, int y, int w, int h)
{
    return image.copy(x, y, w, h).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(NinePatch, CornersKeepTheirPixelsEdgesAndCentreStretch)
{
    QPixmap source = patterned();
    const QImage src = source.toImage().convertToFormat(QImage::Format_ARGB32);
    // NinePatch() returns a new pixmap that belongs to the caller, hence the unique_ptr around
    // each result.
    std::unique_ptr<QPixmap> result(kxutil::NinePatch(&source, 10, 10, 100, 40));
    ASSERT_EQ(result->size(), QSize(100, 40));
    const QImage out = result->toImage().convertToFormat(QImage::Format_ARGB32);

    // With borders of 10, the right corners start at 100 - 10 = 90 in the result and 30 - 10 = 20
    // in the source; the bottom ones at 40 - 10 = 30 and 20.
    EXPECT_EQ(region(out, 0, 0, 10, 10), region(src, 0, 0, 10, 10));
    EXPECT_EQ(region(out, 90, 0, 10, 10), region(src, 20, 0, 10, 10));
    EXPECT_EQ(region(out, 0, 30, 10, 10), region(src, 0, 20, 10, 10));
    EXPECT_EQ(region(out, 90, 30, 10, 10), region(src, 20, 20, 10, 10));
    // The top edge becomes 80 x 10, the centre 80 x 20: fast scaling repeats source pixels.
    EXPECT_EQ(region(out, 10, 0, 80, 10),
              region(src, 10, 0, 10, 10).scaled(80, 10, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Both directions stretch here: 100 - 2 * 10 = 80 wide and 40 - 2 * 10 = 20 high, from a 10 x
    // 10 centre.
    EXPECT_EQ(region(out, 10, 10, 80, 20),
              region(src, 10, 10, 10, 10).scaled(80, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The left edge keeps its width of 10 and stretches only in height, from 10 to 20.
    EXPECT_EQ(region(out, 0, 10, 10, 20),
              region(src, 0, 10, 10, 10).scaled(10, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    // The source size gives a copy of the source; the source is left as it was.
    std::unique_ptr<QPixmap> same(kxutil::NinePatch(&source, 10, 10, 30, 30));
    EXPECT_EQ(same->toImage().convertToFormat(QImage::Format_ARGB32), src);
    EXPECT_EQ(source.toImage().convertToFormat(QImage::Format_ARGB32), src);
}

TEST(NinePatch, MissingImagesAndEmptySizes)
{
    std::unique_ptr<QPixmap> missing(kxutil::NinePatch(QStringLiteral(":/res/no/such.png"), 10, 10, 50, 20));
    ASSERT_EQ(missing->size(), QSize(50, 20));
    // inkBox() gives an invalid rectangle when no pixel matches, so the result has the requested
    // size but is transparent throughout.
    EXPECT_FALSE(widgetsupport::inkBox(missing->toImage(), [](QColor c) { return c.alpha() > 0; }).isValid());

    // The cast names the pixmap overload, since there is one taking a path as well.
    std::unique_ptr<QPixmap> none(kxutil::NinePatch(static_cast<QPixmap *>(nullptr), 10, 10, 50, 20));
    EXPECT_EQ(none->size(), QSize(50, 20));

    QPixmap source = patterned();
    // A width of 0 still yields an object to delete, but one holding a null pixmap.
    std::unique_ptr<QPixmap> empty(kxutil::NinePatch(&source, 10, 10, 0, 20));
    EXPECT_TRUE(empty->isNull());

    // From a file path, the same as from the pixmap.
    const QString path = widgetsupport::solidFile(QStringLiteral("np.png"), 30, 30, QColor(10, 20, 30));
    std::unique_ptr<QPixmap> fromPath(kxutil::NinePatch(path, 10, 10, 60, 60));
    // (59, 59) is the last pixel of the 60 x 60 result, so the bottom right corner was drawn from
    // the file too.
    EXPECT_EQ(fromPath->toImage().pixelColor(59, 59), QColor(10, 20, 30));
}

namespace {

// Sets the process's time zone for the scope of a test and restores it.
class TimeZone
{
public:
    explicit TimeZone(const char *tz)
        : m_saved(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        // The C library keeps the zone it has read; tzset() makes it take up the changed variable,
        // here and in the destructor.
        qputenv("TZ", tz);
        tzset();
    }
    ~TimeZone()
    {
        // A variable that was unset has to be removed again: set but empty is a different state
        // from unset.
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    // Needed beside m_saved, because qgetenv() returns an empty array both for an unset and for an
    // empty variable.
    bool m_had;
};

} // namespace

TEST(IsoTime, ShownInLocalTimeWhateverTheSuffix)
{
    struct Case
    {
        // POSIX zone strings count hours west of UTC as positive, so "CST-8" is eight hours ahead
        // of UTC.
        const char *tz;
        const char *text;
        const char *format;
        const char *expected;
    };
    // The text is read as UTC and its suffix has no effect: 02:00:00+08:00 shows as 10:00 under
    // CST-8, where honouring the offset would give 02:00. 20:30 plus eight hours passes midnight,
    // so the date moves on to 04:30 of the next day. Text that is no time gives an empty string.
    const Case cases[] = {
        {"CST-8", "2020-05-01T02:00:00", "hh:mm", "10:00"},
        {"CST-8", "2020-05-01T02:00:00Z", "hh:mm", "10:00"},
        {"CST-8", "2020-05-01T02:00:00+08:00", "hh:mm", "10:00"},
        {"CST-8", "2020-05-01T20:30:00", "yyyy-MM-dd hh:mm", "2020-05-02 04:30"},
        {"UTC0", "2020-05-01T02:00:00", "hh:mm", "02:00"},
        {"UTC0", "2020-05-01T02:00:00Z", "hh:mm", "02:00"},
        {"UTC0", "2020-05-01T02:00:00+08:00", "hh:mm", "02:00"},
        {"UTC0", "not a time", "hh:mm", ""},
        {"UTC0", "", "hh:mm", ""},
    };
    for (const Case &c : cases) {
        // Named so that it lives to the end of the iteration; an unnamed temporary would restore
        // the zone before the conversion runs.
        TimeZone zone(c.tz);
        EXPECT_EQ(KXTimeUtils::iso2LocalTimeString(QString::fromLatin1(c.text), QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.expected))
            << c.tz << " " << c.text;
    }
}

TEST(PopupListDialog, FixedLightViewWithAThinScrollBar)
{
    QStringList lines;
    // Sixty lines are far more than 300 pixels can show at 10 points, which forces the vertical
    // scroll bar to appear.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("page %1: the image is missing").arg(i);
    PopupListDialog dialog(nullptr, lines.join(QLatin1Char('\n')));
    EXPECT_EQ(dialog.size(), QSize(500, 300));
    // Equal minimum and maximum sizes are what makes the dialog fixed.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    auto *view = dialog.findChild<QPlainTextEdit *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 500, 300));
    EXPECT_EQ(view->toPlainText(), lines.join(QLatin1Char('\n')));
    EXPECT_FALSE(view->isReadOnly());
    EXPECT_EQ(view->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(view->font().pointSize(), 10);
    EXPECT_EQ(view->styleSheet(), QStringLiteral("color:#9099a2;background-color:#F5FEFF;"));

    dialog.show();
    // The scroll bar is laid out only once the dialog is shown, so its width is read after this
    // wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(view->verticalScrollBar()->width(), 6);
    EXPECT_EQ(dialog.size(), QSize(500, 300));
    dialog.hide();

    PopupListDialog empty(nullptr, QString());
    empty.show();
    // Without text the centre pixel is pure background, which shows that the style sheet's colour
    // is really painted and not just stored.
    const QImage image = empty.grab().toImage();
    EXPECT_EQ(image.pixelColor(250, 150), QColor(QStringLiteral("#F5FEFF")));
}
