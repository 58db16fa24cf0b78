/*
 * Makes page pictures whose colour tells the page, serves them from a local HTTP server and shows
 * them in a thumbnail view. Courseware registers the pictures and gives the root addresses under
 * which they are found; Strip hands such a root to the view and reads back its buttons and their
 * icons. Pages should be served before the strip is shown, so that its requests find them.
 */
#include "thumbnailtestsupport.h"

#include <ppt/canpublishflagbtn.h>
#include <ppt/cpptthumbnailview.h>

#include <corekit/commonconstants.h>

#include <QBuffer>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace thumbtest {

// Each page turns the hue by 37 degrees: page 1 has 37, page 2 has 74, and page 10 has 370 - 360 =
// 10. As 37 and 360 share no factor, a hue returns only after 360 pages.
QColor colourOf(int page)
{
    return QColor::fromHsv((page * 37) % 360, 170, 230);
}

QByteArray picture(int page, const char *format, bool slide)
{
    QImage image(240, 180, QImage::Format_RGB32);
    // A plain picture is the page's colour all over; a slide has it only in the 46 pixel band at
    // the top, so a test has to sample there.
    image.fill(slide ? QColor(0xfb, 0xfc, 0xfd) : colourOf(page));
    if (slide) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRect(0, 0, 240, 46), colourOf(page));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 18, QFont::Bold));
        p.drawText(QRect(14, 0, 220, 46), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Lesson %1").arg(page));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc4, 0xd0, 0xd8));
        // Four bars, starting at heights 66, 90, 114 and 138 and 130, 112, 94 and 76 wide.
        for (int line = 0; line < 4; ++line)
            p.drawRoundedRect(QRectF(18, 66 + line * 24, 130 - line * 18, 10), 5, 5);
        p.setBrush(colourOf(page + 3));
        p.drawEllipse(QRectF(162, 74, 56, 56));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

Courseware::Courseware()
{
    // Gives each Courseware its own folder, "/s1", "/s2" and so on, so addresses differ even if
    // two servers get the same port and a picture cached by address is not mistaken for another
    // test's.
    static int made = 0;
    m_folder = QStringLiteral("/s%1").arg(++made);
    // EXPECT, because a fatal ASSERT returns from its function and cannot be used in a
    // constructor.
    EXPECT_TRUE(m_server.start());
}

// The id goes into the route as given, so it must already be encoded the way the view will ask for
// it.
void Courseware::servePages(const QString &encodedId, int pages, bool slides)
{
    for (int page = 1; page <= pages; ++page) {
        LocalHttpServer::Reply reply;
        reply.body = picture(page, "JPG", slides);
        reply.contentType = "image/jpeg";
        m_server.route(pagePath(encodedId, page), reply);
    }
}

void Courseware::serveInteractive(int pages, bool slides)
{
    for (int page = 1; page <= pages; ++page) {
        LocalHttpServer::Reply reply;
        reply.body = picture(page, "PNG", slides);
        reply.contentType = "image/png";
        m_server.route(interactivePath(page), reply);
    }
}

QString Courseware::classicalRoot() const
{
    return m_server.url(m_folder + QStringLiteral("/c"));
}

// Ends in a slash, unlike the classical root; the two-digit page folder follows it directly.
QString Courseware::interactiveRoot() const
{
    return m_server.url(m_folder + QStringLiteral("/i/"));
}

QString Courseware::pagePath(const QString &encodedId, int page) const
{
    // Both texts go in with one arg() call, so a "%1" inside an encoded id, as in "a%1Fb", is not
    // taken for a place marker.
    return m_folder + QStringLiteral("/c/%1/image/%2.jpg").arg(encodedId, QString::number(page));
}

QString Courseware::interactivePath(int page) const
{
    // Pages are padded to two digits: page 3 is under "/i/03/", page 12 under "/i/12/".
    return m_folder + QStringLiteral("/i/%1/assets/thumbnail.png").arg(page, 2, 10, QLatin1Char('0'));
}

Strip::Strip(int height)
    : m_window(QSize(320, height + 40))
{
    m_pView = new CPptThumbnailView(QStringLiteral(":/res/ppt/instruments-icons/pptThumbnail.png"), 20, 20, 10, 500, 2,
                                    &m_window);
    m_pView->setScrollBarStyleSheet(UiStyle::ThinScrollBarStyle);
    m_pView->setViewGeometry(10, 10, 0, height);
    m_pView->show();
}

Strip::~Strip() = default;

QScrollBar *Strip::bar() const
{
    // Looks only at the view's direct children, so a scroll bar nested deeper is not returned;
    // null when there is none.
    return m_pView->findChild<QScrollBar *>(QString(), Qt::FindDirectChildrenOnly);
}

// Button ids are page numbers padded to ten digits, so page 7 is looked up as "0000000007". Null
// when no button has that id.
CanPublishFlagBtn *Strip::button(int page) const
{
    const QString key = QStringLiteral("%1").arg(page, 10, 10, QLatin1Char('0'));
    for (CanPublishFlagBtn *button : m_pView->findChildren<CanPublishFlagBtn *>()) {
        if (button->getBtnID() == key)
            return button;
    }
    return nullptr;
}

int Strip::buttonCount() const
{
    // Hidden buttons are counted too.
    return m_pView->findChildren<CanPublishFlagBtn *>().size();
}

// A missing button, a button without a normal icon and an empty icon all give a null image, which
// is what hasPicture() tests for.
QImage Strip::pictureOf(int page) const
{
    const CanPublishFlagBtn *b = button(page);
    const QPixmap *icon = b ? b->getIcon(ClickableLabel::NormalIcon) : nullptr;
    return icon ? icon->toImage() : QImage();
}

bool Strip::hasPicture(int page) const
{
    return !pictureOf(page).isNull();
}

// The view is switched on last, once the mode, root, id, page count and current page are all set.
void Strip::showClassical(const QString &root, const QString &id, int pages, int current)
{
    m_pView->setInterActivePPt(false);
    m_pView->setCoursewareRoot(root);
    m_pView->setCurrentCoursewareId(id);
    m_pView->setPageCount(pages);
    m_pView->setCurrentPage(current);
    m_pView->setViewShow(true);
}

void Strip::showInteractive(const QString &root, int pages, int current, const QMap<int, QString> &questions)
{
    m_pView->setInterActivePPt(true);
    m_pView->setCoursewareRoot(root);
    // A fixed id will do, because the interactive addresses served here contain only the page, not
    // the courseware.
    m_pView->setCurrentCoursewareId(QStringLiteral("web-1"));
    m_pView->setPageCount(pages);
    m_pView->setCurrentPage(current);
    m_pView->setQuestionPages(questions);
    m_pView->setViewShow(true);
}

} // namespace thumbtest
