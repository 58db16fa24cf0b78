// The courseware list tests' helpers.
#include "selectviewsupport.h"

#include "cmediaclickable.h"

#include <testsupport/classroomservice.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>

namespace selectview {

// The page count comes last here but ahead of the page in coursewareOf(). All of them are ints, so
// the compiler does not notice a swap: page 2, step 1 of 10 is (2, 1, 10) here and (10, 2, 1)
// there. The page size is not set; roomMedia() adds it.
ppt pptOf(const QString &id, const QString &name, int page, int step, int pageCount)
{
    ppt record;
    record.ppt_id = id;
    record.ppt_name = name;
    record.page_num = page;
    record.step = step;
    record.page_count = pageCount;
    return record;
}

coursewareInfo coursewareOf(const QString &id, const QString &name, const QString &baseUrl, int pageCount, int page,
                            int step, int innerIndex)
{
    coursewareInfo record;
    record.courseware_id = id;
    record.courseware_name = name;
    record.base_url = baseUrl;
    record.page_count = pageCount;
    record.extra1 = page;
    record.extra2 = step;
    record.extra3 = innerIndex;
    return record;
}

// The source is stored as given, so a caller with a relative path joins it to its base first, as
// roomMedia() does.
audio audioOf(const QString &id, const QString &name, const QString &source)
{
    audio record;
    record.audio_id = id;
    record.audio_name = name;
    record.audio_src = source;
    return record;
}

// The cover goes into img_relative_path unchanged, and roomMedia() passes a complete address for
// it despite the field's name. The source fills only the high-quality address.
video videoOf(const QString &id, const QString &name, const QString &source, const QString &cover)
{
    video record;
    record.video_id = id;
    record.video_name = name;
    record.video_src_high = source;
    record.img_relative_path = cover;
    return record;
}

// Keyed by each record's own id, so of two records with one id the later stays. The map runs in
// key order, not list order: "ppt-10" comes before "ppt-9".
QMap<QString, ppt> ppts(const QList<ppt> &records)
{
    QMap<QString, ppt> map;
    for (const ppt &r : records)
        map.insert(r.ppt_id, r);
    return map;
}

// A map apart from that of ppts(), so a PPT and an interactive courseware may have the same id
// without one replacing the other.
QMap<QString, coursewareInfo> coursewares(const QList<coursewareInfo> &records)
{
    QMap<QString, coursewareInfo> map;
    for (const coursewareInfo &r : records)
        map.insert(r.courseware_id, r);
    return map;
}

QMap<QString, audio> audios(const QList<audio> &records)
{
    QMap<QString, audio> map;
    for (const audio &r : records)
        map.insert(r.audio_id, r);
    return map;
}

QMap<QString, video> videos(const QList<video> &records)
{
    QMap<QString, video> map;
    for (const video &r : records)
        map.insert(r.video_id, r);
    return map;
}

// Builds all records from a single "room" answer, so they describe the room at one moment. A field
// absent from the JSON becomes an empty string or 0 and does not stop the helper; a test that
// depends on one should check it.
RoomMedia roomMedia(ClassroomService &service)
{
    const QJsonObject room = service.call(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    RoomMedia media;
    media.pptRoot = room.value(QStringLiteral("ppt_base_url")).toString();
    if (media.pptRoot.endsWith(QLatin1Char('/')))
        media.pptRoot.chop(1);
    for (const QJsonValue &value : room.value(QStringLiteral("ppts")).toArray()) {
        const QJsonObject p = value.toObject();
        // The service's "page_num" is the number of pages here, not the current page, and so goes
        // in as the page count. The record itself starts on page 1, step 0.
        ppt record = pptOf(p.value("ppt_id").toString(), p.value("ppt_name").toString(), 1, 0,
                           p.value("page_num").toInt());
        record.width = p.value("original_width").toInt();
        record.height = p.value("original_height").toInt();
        media.ppts.insert(record.ppt_id, record);
    }
    // The host and each base_url are joined as they are, with no slash put between them, so one of
    // the two has to bring it. The page, step and inner index stay at the defaults 1, 0 and 0.
    const QString reactiveHost = room.value(QStringLiteral("reactive_host")).toString();
    for (const QJsonValue &value : room.value(QStringLiteral("courseware_config")).toArray()) {
        const QJsonObject c = value.toObject();
        media.coursewares.insert(c.value("courseware_id").toString(),
                                 coursewareOf(c.value("courseware_id").toString(), c.value("courseware_name").toString(),
                                              reactiveHost + c.value("base_url").toString(),
                                              c.value("page_count").toInt()));
    }
    const QString thumbnails = room.value(QStringLiteral("thumbnail_base_url")).toString();
    const QString play = room.value(QStringLiteral("play_base_url")).toString();
    for (const QJsonValue &value : room.value(QStringLiteral("videos")).toArray()) {
        const QJsonObject v = value.toObject();
        media.videos.insert(v.value("video_id").toString(),
                            videoOf(v.value("video_id").toString(), v.value("video_name").toString(),
                                    play + v.value("video_src_high").toString(),
                                    thumbnails + v.value("img_relative_path").toString() + QStringLiteral("_1.jpg")));
    }
    // Audios are joined to the same play base as the videos.
    for (const QJsonValue &value : room.value(QStringLiteral("audios")).toArray()) {
        const QJsonObject a = value.toObject();
        media.audios.insert(a.value("audio_id").toString(),
                            audioOf(a.value("audio_id").toString(), a.value("audio_name").toString(),
                                    play + a.value("audio_src").toString()));
    }
    return media;
}

// The quality of 95 still leaves JPG lossy, so a colour read back from one may be slightly off and
// should be compared with a tolerance; PNG returns it exactly. A format Qt cannot write gives
// empty bytes.
QByteArray picture(const QSize &size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// The parent owns the view and deletes it.
CPptSelectView *makeView(QWidget *parent, int height)
{
    auto *view = new CPptSelectView(QStringLiteral(":/res/ppt/instruments-icons/pptselectbackground.png"), 20, 20, 147,
                                    height, 2, parent);
    view->setContentMargins(1, 1, 10, 10);
    view->move(10, 10);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    view->show();
    return view;
}

// Null when the key has no widget or one of another class. The tile still belongs to the view, so
// the pointer should not be kept once the list is rebuilt.
CMediaClickable *tile(CPptSelectView *view, const QString &key)
{
    return qobject_cast<CMediaClickable *>(view->itemWidget(key));
}

// Accepts a null tile, so the result of tile() can be passed straight in; a missing tile and a
// tile without a picture then both give a null image.
QImage shown(CMediaClickable *tile)
{
    return tile ? tile->pixmap(Qt::ReturnByValue).toImage() : QImage();
}

namespace {

// Texts for QString::arg with several texts at once, so that a "%2" inside an address stays.
QString n(int value)
{
    return QString::number(value);
}

} // namespace

// The connections name no context object and capture this log, so they last as long as the view
// does. The log must outlive the view's last signal, and a copy of it would receive nothing.
SignalLog::SignalLog(CPptSelectView *view)
{
    QObject::connect(view, &CPptSelectView::sig_changePpt,
                     [this](QString id, int page, int step, int inner, int total, QString name) {
                         // The total is the fifth value: page 2 of 15 gives
                         // "changePpt(ppt-501,2,0,0,15,Name)".
                         m_lines << QStringLiteral("changePpt(%1,%2,%3,%4,%5,%6)")
                                        .arg(id, n(page), n(step), n(inner), n(total), name);
                     });
    QObject::connect(view, &CPptSelectView::sig_changePptUrl, [this](QString url, bool inter) {
        // A bool goes through n() as well, so it reads 1 or 0, not true or false.
        m_lines << QStringLiteral("changePptUrl(%1,%2)").arg(url, n(inter));
    });
    QObject::connect(view, &CPptSelectView::sig_changeMedia, [this](int type, QString url, QString name, QString id) {
        m_lines << QStringLiteral("changeMedia(%1,%2,%3,%4)").arg(n(type), url, name, id);
    });
    QObject::connect(view, &CPptSelectView::sig_updatePptInfo,
                     [this](QString id, int count, int page, int step, int inner, bool inter) {
                         // Here the count comes second, ahead of the page, unlike in changePpt.
                         m_lines << QStringLiteral("updatePptInfo(%1,%2,%3,%4,%5,%6)")
                                        .arg(id, n(count), n(page), n(step), n(inner), n(inter));
                     });
    QObject::connect(view, &CPptSelectView::sig_savePptStatus, [this](QString id, int page, int step, int inner) {
        m_lines << QStringLiteral("savePptStatus(%1,%2,%3,%4)").arg(id, n(page), n(step), n(inner));
    });
    // Without arguments the line is the bare "cloudDisk", with no brackets.
    QObject::connect(view, &CPptSelectView::sig_cloudDiskClicked, [this] { m_lines << QStringLiteral("cloudDisk"); });
}

// The swap leaves the log empty, so a second call returns only what was emitted since the first.
// Calling it once after the setup discards the setup's signals.
QStringList SignalLog::take()
{
    QStringList lines;
    lines.swap(m_lines);
    return lines;
}

} // namespace selectview
