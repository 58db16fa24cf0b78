// Helpers of the courseware list's tests: records as the courseware feature hands them over,
// pictures as a server sends them, and the list's tiles.
#pragma once

#include <ppt/cpptselectview.h>

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

class CMediaClickable;
class ClassroomService;

namespace selectview {

ppt pptOf(const QString &id, const QString &name, int page = 1, int step = 0, int pageCount = 10);
// page, step and inner index as the courseware feature keeps them (extra1 to extra3).
coursewareInfo coursewareOf(const QString &id, const QString &name, const QString &baseUrl, int pageCount = 3,
                            int page = 1, int step = 0, int innerIndex = 0);
audio audioOf(const QString &id, const QString &name, const QString &source);
video videoOf(const QString &id, const QString &name, const QString &source, const QString &cover);

QMap<QString, ppt> ppts(const QList<ppt> &records);
QMap<QString, coursewareInfo> coursewares(const QList<coursewareInfo> &records);
QMap<QString, audio> audios(const QList<audio> &records);
QMap<QString, video> videos(const QList<video> &records);

// The room's courseware and media as the courseware feature makes them of the service's answers:
// the PPTs (with their page sizes) under the room's courseware root, the interactive courseware
// under its reactive host, the covers under the thumbnail base.
struct RoomMedia
{
    QString pptRoot; // without a trailing slash
    QMap<QString, ppt> ppts;
    QMap<QString, coursewareInfo> coursewares;
    QMap<QString, video> videos;
    QMap<QString, audio> audios;
};
RoomMedia roomMedia(ClassroomService &service);

// A picture of one colour in that format ("PNG", "JPG").
QByteArray picture(const QSize &size, const QColor &colour, const char *format = "PNG");

// The list as the courseware button makes it, a child of the parent.
CPptSelectView *makeView(QWidget *parent, int height = 900);

CMediaClickable *tile(CPptSelectView *view, const QString &key);
// The tile's shown picture as an image (null when it shows none).
QImage shown(CMediaClickable *tile);

// Every signal of the list, in the order emitted, as "name(arguments)".
class SignalLog
{
public:
    explicit SignalLog(CPptSelectView *view);
    QStringList take();

private:
    QStringList m_lines;
};

} // namespace selectview
