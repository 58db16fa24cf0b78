// The thumbnail tests' courseware server and strip: page pictures served by a local HTTP server
// under the addresses the strip builds, and a strip on a shown window as the teacher has it.
#pragma once

#include <testsupport/localhttpserver.h>
#include <testsupport/widgetprobe.h>

#include <QColor>
#include <QImage>
#include <QMap>
#include <QString>

#include <memory>

class CanPublishFlagBtn;
class CPptThumbnailView;
class QScrollBar;

namespace thumbtest {

// The flat colour of a page's test picture.
QColor colourOf(int page);
// A picture of the page: its colour, or a slide with a title band for the gallery.
QByteArray picture(int page, const char *format, bool slide = false);

// Each object's paths start with a folder of its own, so that a request that a strip of an
// earlier test still had under way never counts here.
class Courseware
{
public:
    Courseware();
    // Classical pages under <folder>/c/<id>/image/<n>.jpg (the id as the server sees it, encoded).
    void servePages(const QString &encodedId, int pages, bool slides = false);
    // Interactive pages under <folder>/i/<nn>/assets/thumbnail.png.
    void serveInteractive(int pages, bool slides = false);
    QString classicalRoot() const;
    QString interactiveRoot() const;
    QString pagePath(const QString &encodedId, int page) const;
    QString interactivePath(int page) const;
    LocalHttpServer &server() { return m_server; }

private:
    LocalHttpServer m_server;
    QString m_folder;
};

// A strip of the mediator's make (the thumbnails' picture, borders 20, 10 x 500, vertical, the
// shared thin scroll bar) at (10, 10) of a shown window.
class Strip
{
public:
    explicit Strip(int height = 500);
    ~Strip();

    CPptThumbnailView *view() const { return m_pView; }
    widgetprobe::Window &window() { return m_window; }
    QScrollBar *bar() const;
    CanPublishFlagBtn *button(int page) const;
    int buttonCount() const;
    // The thumbnail's picture, null when none arrived yet.
    QImage pictureOf(int page) const;
    bool hasPicture(int page) const;
    // Classical or interactive courseware set on the strip, then shown as the thumbnails button does.
    void showClassical(const QString &root, const QString &id, int pages, int current);
    void showInteractive(const QString &root, int pages, int current, const QMap<int, QString> &questions);

private:
    widgetprobe::Window m_window;
    CPptThumbnailView *m_pView = nullptr;
};

} // namespace thumbtest
