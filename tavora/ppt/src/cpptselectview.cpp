// The courseware list: its tiles, their pictures, the selection and the clicks.
#include <ppt/cpptselectview.h>

#include <ppt/coursewareaddress.h>

#include "cmediaclickable.h"

#include <common/filedownloaderctrl.h>
#include <common/pictures.h>
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <QColor>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSet>

#include <algorithm>

namespace {

// A tile's key is its kind's prefix followed by the resource id, so id 42 of a courseware gives
// "0ppt42". The key also travels with each download, and its prefix decides how the answer is
// handled. Plain and interactive courseware share the first prefix, so an id must be unique across
// both.
const QString PptPrefix = QStringLiteral("0ppt");
const QString VideoPrefix = QStringLiteral("1ved");
const QString AudioPrefix = QStringLiteral("2aud");
const QString VideoPicture = QStringLiteral(":/res/ppt/instruments-icons/video.png");
const QString AudioPicture = QStringLiteral(":/res/ppt/instruments-icons/audio.png");
const QString SelectMark = QStringLiteral(":/res/ppt/instruments-icons/select.png");
const int TileWidth = 140;
const int TileHeight = 135;
const int PictureWidth = 120;
const int PictureHeight = 90;
const int PictureRadius = 10;

// The id as one path segment of a picture address: the downloader decodes its address once
// before it parses it.
QString downloadSegment(const QString &id)
{
    // Encoded twice to survive that decoding: "a b" becomes "a%20b", then "a%2520b", and the
    // downloader's decoding leaves "a%20b", still a valid segment.
    return coursewareaddress::idSegment(coursewareaddress::idSegment(id));
}

// The tile's picture: the source at the top, the name under it, cut at the right end.
QPixmap *tilePicture(const QPixmap &source, const QString &name)
{
    return ButtonIcon::makeIcon(source, TileWidth, TileHeight, QPoint(0, 0), name, QPoint(0, 100), 9, PictureWidth,
                                15, Qt::black, true, true);
}

// The courseware on the board gets the mark; the others are dimmed.
void markSelection(QPixmap &picture, bool selected)
{
    if (picture.isNull())
        return; // a picture that did not decode: the tile shows its name alone
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter.drawPixmap(95, 65, QPixmap(SelectMark));
        return;
    }
    // Black at 153 / 255, that is 60 per cent opacity. The rectangle has the picture's own size
    // and corner radius, so the dimming does not fill the cut corners.
    const QColor dim(0, 0, 0, 153);
    painter.setPen(dim);
    painter.setBrush(dim);
    painter.drawRoundedRect(QRect(0, 0, PictureWidth, PictureHeight), PictureRadius, PictureRadius);
}

} // namespace

CPptSelectView::CPptSelectView(const QString &background, int borderWidth, int borderHeight, int width, int height,
                               int orientation, QWidget *parent)
    : CCscrollBarWidget(background, borderWidth, borderHeight, width, height, static_cast<Qt::Orientation>(orientation),
                        parent)
{
    m_pCloudDiskBtn = new ClickableLabel(this, false);
    connect(m_pCloudDiskBtn, &ClickableLabel::click, this, &CPptSelectView::slot_cloudDiskBtnClicked);
    m_pCloudDiskBtn->setIcons(ButtonIcon::makeIcon(QStringLiteral(":/res/file_manager.png"), 115, 25, QPoint(0, 1),
                                                   tr("open cloud disk"), QPoint(25, 1), 10, 95, 30,
                                                   QColor(0, 116, 201), false, false),
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    setExtraWidget(m_pCloudDiskBtn, 1);

    // The list setters, the two select methods and savePptStatus hold it for their whole run, and
    // the last three emit signals while holding it. A directly connected receiver must therefore
    // not call any of them, or the thread waits for itself.
    m_pLock = new QMutex; // not recursive
    m_pDownloader = new FileDownloaderCtrl(this);
    connect(m_pDownloader, &FileDownloaderCtrl::downloadedFinished, this, &CPptSelectView::slot_downloadedFinished);
}

CPptSelectView::~CPptSelectView()
{
    // Cut off first, so that no finished download reaches the slot of a view being destroyed.
    m_pDownloader->disconnect();
    delete m_pDownloader;
    delete m_pLock;
}

// The root must come without a trailing slash, as one is added when addresses are built. Set it
// before setPptList: tiles already present do not fetch their pictures again when it changes.
void CPptSelectView::setCoursewareRoot(const QString &root)
{
    m_strCoursewareRoot = root;
}

// Read only when a tile is added, so it must be set before the lists. It does not move the
// selection among existing tiles; selectPpt and selectCourseware do that.
void CPptSelectView::setCurrentCoursewareId(const QString &id)
{
    m_strCurrentCoursewareId = id;
}

// Brings the tiles in line with the new map: tiles whose id is gone are removed, missing ones are
// added, and the others stay untouched with their name, picture and selection. Removal goes by the
// map's keys and adding by the records' ids, so each key must equal its record's id.
void CPptSelectView::setPptList(bool whiteboardShown, QMap<QString, ppt> ppts)
{
    QMutexLocker locker(m_pLock);
    m_pptInfos = ppts;
    pruneTiles({PptPrefix}, wantedCoursewareKeys());

    const QStringList present = itemKeys();
    for (auto it = ppts.cbegin(); it != ppts.cend(); ++it) {
        const ppt &record = it.value();
        const QString key = PptPrefix + record.ppt_id;
        if (present.contains(key))
            continue;
        // While the whiteboard is shown no courseware counts as selected, so each new tile starts
        // dimmed.
        const bool selected = record.ppt_id == m_strCurrentCoursewareId && !whiteboardShown;
        CMediaClickable *item = addTile(key, record.ppt_id, Kind::Ppt, selected);
        // The name must be in place before the picture arrives, because the download slot draws
        // both into one image.
        item->setDisplayName(record.ppt_name);
        m_pDownloader->download(pptPictureUrl(record.ppt_id), key);
    }
    placeScrollBar();
}

// Works like setPptList for interactive courseware. Pruning looks at both maps, so refilling one
// list does not remove the other's tiles.
void CPptSelectView::setCoursewareList(bool whiteboardShown, QMap<QString, coursewareInfo> coursewares)
{
    QMutexLocker locker(m_pLock);
    m_coursewareInfos = coursewares;
    pruneTiles({PptPrefix}, wantedCoursewareKeys());

    const QStringList present = itemKeys();
    for (auto it = coursewares.cbegin(); it != coursewares.cend(); ++it) {
        const coursewareInfo &record = it.value();
        // An empty id would make the bare prefix a key and leave a tile that no click could
        // resolve to a courseware.
        if (record.courseware_id.isEmpty())
            continue;
        const QString key = PptPrefix + record.courseware_id;
        if (present.contains(key))
            continue;
        const bool selected = record.courseware_id == m_strCurrentCoursewareId && !whiteboardShown;
        CMediaClickable *item = addTile(key, record.courseware_id, Kind::Courseware, selected);
        item->setDisplayName(record.courseware_name);
        m_pDownloader->download(coursewarePictureUrl(record), key);
    }
    placeScrollBar();
}

// Replaces both media kinds in one call, so a caller must pass the complete audio and video maps:
// an empty map removes all tiles of its kind. Courseware tiles are not touched.
void CPptSelectView::setMediaList(QMap<QString, audio> audios, QMap<QString, video> videos)
{
    QMutexLocker locker(m_pLock);
    QSet<QString> wanted;
    for (const QString &id : audios.keys())
        wanted.insert(AudioPrefix + id);
    for (const QString &id : videos.keys())
        wanted.insert(VideoPrefix + id);
    pruneTiles({VideoPrefix, AudioPrefix}, wanted);

    const QStringList present = itemKeys();
    for (auto it = audios.cbegin(); it != audios.cend(); ++it) {
        const audio &record = it.value();
        const QString key = AudioPrefix + record.audio_id;
        if (present.contains(key))
            continue;
        CMediaClickable *item = addTile(key, record.audio_id, Kind::Audio, false);
        item->setMediaUrl(record.audio_src);
        item->setDisplayName(fileNameOf(record.audio_name));
        // Audio has no cover to download. Its thumbnail stays null, which is why redrawTile leaves
        // these tiles as they are.
        item->setIcons(tilePicture(QPixmap(AudioPicture), item->displayName()), nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    }
    for (auto it = videos.cbegin(); it != videos.cend(); ++it) {
        const video &record = it.value();
        const QString key = VideoPrefix + record.video_id;
        if (present.contains(key))
            continue;
        CMediaClickable *item = addTile(key, record.video_id, Kind::Video, false);
        item->setMediaUrl(record.video_src_high);
        item->setDisplayName(fileNameOf(record.video_name));
        // Shown at once as a stand-by, until the cover arrives or for good if the cover cannot be
        // decoded.
        item->setIcons(tilePicture(QPixmap(VideoPicture), item->displayName()), nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
        m_pDownloader->download(record.img_relative_path, key);
    }
    placeScrollBar();
}

// Moves the selection within the first map in one pass, whichever of the two records comes first.
// With "0ppt7" selected and id 9 wanted, record 7 is released and record 9 chosen. The second map
// is consulted only if the first lacks the id, and then only the signal is sent, with no tile
// changed.
void CPptSelectView::selectPpt(const QString &id, const QMap<QString, ppt> &first, const QMap<QString, ppt> &second)
{
    QMutexLocker locker(m_pLock);
    // Must be read before the loop: once the new tile is selected, two tiles may be marked at the
    // same time and the search could return the wrong one.
    const QString previous = selectedKey();
    bool chosen = false;
    bool released = false;
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const ppt &record = it.value();
        const QString key = PptPrefix + record.ppt_id;
        if (!chosen && record.ppt_id == id) {
            chosen = true;
            emit sig_updatePptInfo(record.ppt_id, record.page_count, record.page_num, record.step, 0, false);
            if (CMediaClickable *item = tile(key)) {
                item->setSelect(true);
                renewTilePicture(key, pptPictureUrl(record.ppt_id));
            }
        } else if (!released && key == previous && record.ppt_id != id) {
            // The id comparison in the condition keeps a repeated selection of the same courseware
            // from being released.
            released = true;
            if (CMediaClickable *item = tile(key)) {
                item->setSelect(false);
                renewTilePicture(key, pptPictureUrl(record.ppt_id));
            }
        }
    }
    if (chosen)
        return;
    for (auto it = second.cbegin(); it != second.cend(); ++it) {
        const ppt &record = it.value();
        if (record.ppt_id == id)
            emit sig_updatePptInfo(record.ppt_id, record.page_count, record.page_num, record.step, 0, false);
    }
}

// Works like selectPpt with a single map. An id the map does not hold sends no signal, yet a
// previously selected tile from this map is still released.
void CPptSelectView::selectCourseware(const QString &id, const QMap<QString, coursewareInfo> &coursewares)
{
    QMutexLocker locker(m_pLock);
    const QString previous = selectedKey();
    bool chosen = false;
    bool released = false;
    for (auto it = coursewares.cbegin(); it != coursewares.cend(); ++it) {
        const coursewareInfo &record = it.value();
        const QString key = PptPrefix + record.courseware_id;
        if (!chosen && record.courseware_id == id) {
            chosen = true;
            // For interactive courseware extra1, extra2 and extra3 take the places that page, step
            // and inner index have for savePptStatus.
            emit sig_updatePptInfo(record.courseware_id, record.page_count, record.extra1, record.extra2,
                                   record.extra3, true);
            if (CMediaClickable *item = tile(key)) {
                item->setSelect(true);
                renewTilePicture(key, coursewarePictureUrl(record));
            }
        } else if (!released && key == previous && record.courseware_id != id) {
            released = true;
            if (CMediaClickable *item = tile(key)) {
                item->setSelect(false);
                renewTilePicture(key, coursewarePictureUrl(record));
            }
        }
    }
}

// Stores nothing itself but passes the position on by signal. It takes the lock, so it must not be
// called from a method that already holds it.
void CPptSelectView::savePptStatus(const QString &id, int page, int step, int innerIndex)
{
    QMutexLocker locker(m_pLock);
    emit sig_savePptStatus(id, page, step, innerIndex);
}

void CPptSelectView::refreshItemIcon(const QString &key)
{
    redrawTile(key);
}

// Accepts both separators: "C:\a\b.mp3" gives "b.mp3". A path without any separator is returned
// unchanged, and one that ends in a separator gives an empty name.
QString CPptSelectView::fileNameOf(const QString &path)
{
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : name.mid(slash + 1);
}

// Draws the arrived picture into the tile named by the key. It takes no lock, and it reads name
// and selection now rather than at the request, so a selection changed meanwhile is drawn
// correctly.
void CPptSelectView::slot_downloadedFinished(QVariant oSign, QByteArray oDownloadData)
{
    const QString key = oSign.toString();
    CMediaClickable *item = tile(key);
    if (!item)
        return; // pruned while its picture was on the way
    if (key.startsWith(PptPrefix)) {
        QPixmap decoded;
        decoded.loadFromData(oDownloadData);
        // Stays null when the data does not decode. A null picture is stored all the same, so a
        // later change of selection redraws the tile instead of downloading again.
        QPixmap rounded;
        if (!decoded.isNull()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, PictureWidth, PictureHeight), PictureRadius, PictureRadius);
            QPixmap *cut = corekit::makeRoundedPixmap(
                new QPixmap(decoded.scaled(PictureWidth, PictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                path);
            rounded = *cut;
            delete cut;
        }
        // Stored before the mark is painted. The other way round, each redraw would dim an already
        // dimmed picture once more.
        item->setThumbnail(&rounded);
        markSelection(rounded, item->getSelect());
        item->setIcons(tilePicture(rounded, item->displayName()), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        update();
    } else if (key.startsWith(VideoPrefix)) {
        QPixmap cover;
        if (!cover.loadFromData(oDownloadData) || cover.isNull())
            return; // the fixed video picture stays
        QPixmap scaled = cover.scaled(PictureWidth, PictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        item->setThumbnail(&scaled);
        item->setIcons(tilePicture(scaled, item->displayName()), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        update();
    }
}

void CPptSelectView::slot_cloudDiskBtnClicked()
{
    CoreKit::Instance()->logReport_ACTION({QStringLiteral("CPptSelectView::slot_cloudDiskBtnClicked"),
                                           QStringLiteral("CPptSelectView::m_pCloudDiskBtn BtnClicked ")});
    emit sig_cloudDiskClicked();
}

// Gives null both for an unknown key and for a widget of another type, so callers must check.
CMediaClickable *CPptSelectView::tile(const QString &key) const
{
    return qobject_cast<CMediaClickable *>(itemWidget(key));
}

// Creates the tile and wires its click by kind. The picture is left to the caller, since
// courseware has to wait for its download while media can show a fixed one.
CMediaClickable *CPptSelectView::addTile(const QString &key, const QString &id, Kind kind, bool selected)
{
    auto *item = new CMediaClickable(this);
    item->setSelect(selected);
    switch (kind) {
    case Kind::Ppt:
        connect(item, &ClickableLabel::click, this, [this, item] { pptClicked(item); });
        break;
    case Kind::Courseware:
        connect(item, &ClickableLabel::click, this, [this, item] { coursewareClicked(item); });
        break;
    case Kind::Video:
        connect(item, &ClickableLabel::click, this, [this, item] { mediaClicked(item, 1); });
        break;
    case Kind::Audio:
        connect(item, &ClickableLabel::click, this, [this, item] { mediaClicked(item, 2); });
        break;
    }
    item->resize(TileWidth, TileHeight);
    // The plain id without the prefix, so that the click handlers can look it up in the maps
    // directly.
    item->setBtnID(id);
    addItemWidget(key, item);
    relayout();
    return item;
}

void CPptSelectView::pruneTiles(const QStringList &prefixes, const QSet<QString> &wanted)
{
    for (const QString &key : itemKeys()) {
        const bool ofKind = std::any_of(prefixes.cbegin(), prefixes.cend(),
                                        [&key](const QString &prefix) { return key.startsWith(prefix); });
        if (ofKind && !wanted.contains(key)) {
            // The tile's own signals are cut before it is removed, so it can no longer reach the
            // click handlers.
            if (QWidget *item = itemWidget(key))
                item->disconnect();
            removeItemWidget(key);
            relayout();
        }
    }
}

// Both courseware kinds share the prefix: a tile stays while either map holds its id.
QSet<QString> CPptSelectView::wantedCoursewareKeys() const
{
    QSet<QString> wanted;
    for (const QString &id : m_pptInfos.keys())
        wanted.insert(PptPrefix + id);
    for (const QString &id : m_coursewareInfos.keys())
        wanted.insert(PptPrefix + id);
    return wanted;
}

void CPptSelectView::placeScrollBar()
{
    // Leaves 5 pixels free at the right edge and 20 above and below: a view 600 high gets a bar of
    // 560.
    setScrollBarGeometry(width() - 15, 20, 10, height() - 40);
}

// Rebuilds the icon from the stored thumbnail, without a download. Nothing happens for a missing
// tile, a tile without a thumbnail, or an audio tile.
void CPptSelectView::redrawTile(const QString &key)
{
    CMediaClickable *item = tile(key);
    if (!item || !item->thumbnail())
        return;
    // Painted on a copy, so the stored source stays free of the mark for the next change.
    QPixmap picture = item->thumbnail()->copy();
    if (key.startsWith(PptPrefix))
        markSelection(picture, item->getSelect());
    else if (!key.startsWith(VideoPrefix))
        return;
    item->setIcons(tilePicture(picture, item->displayName()), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    update();
}

// Without a thumbnail the picture is requested again, and the slot then applies the selection of
// that moment. A missing tile falls through to redrawTile, which ignores it.
void CPptSelectView::renewTilePicture(const QString &key, const QString &pictureUrl)
{
    CMediaClickable *item = tile(key);
    if (item && !item->thumbnail())
        m_pDownloader->download(pictureUrl, key);
    else
        redrawTile(key);
}

// Returns the first selected tile's key, or an empty string, which matches no courseware key
// because those start with the prefix. It does not lock, as its callers already hold the lock.
QString CPptSelectView::selectedKey() const
{
    for (const QString &key : itemKeys()) {
        CMediaClickable *item = tile(key);
        if (item && item->getSelect())
            return key;
    }
    return QString();
}

QString CPptSelectView::pptPictureUrl(const QString &pptId) const
{
    return m_strCoursewareRoot + QLatin1Char('/') + downloadSegment(pptId) + QStringLiteral("/image/1.jpg");
}

// The base address must end with a slash, since the folder name is appended directly:
// "01/assets/thumbnail.png".
QString CPptSelectView::coursewarePictureUrl(const coursewareInfo &courseware)
{
    // The first page's folder is "01".
    return courseware.base_url + QLatin1Char('0') + QString::number(1) + QStringLiteral("/assets/thumbnail.png");
}

// Runs fully even for the tile already selected, so a second click sends the courseware again. The
// record is looked up after selectPpt has released the lock, which savePptStatus needs for itself.
void CPptSelectView::pptClicked(CMediaClickable *item)
{
    const QString id = item->getBtnID();
    selectPpt(id, m_pptInfos, {});
    if (!m_pptInfos.contains(id))
        return;
    const ppt record = m_pptInfos.value(id); // a receiver may refill the list
    // Set before the signals below, so that directly connected receivers already see that a click
    // caused the change.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    savePptStatus(id, record.page_num, record.step, 0);
    // This address carries the id encoded once, unlike the picture addresses. It goes out before
    // sig_changePpt, so direct receivers have the address before the page and step.
    emit sig_changePptUrl(coursewareaddress::pageUrl(m_strCoursewareRoot, record.ppt_id), false);
    emit sig_changePpt(record.ppt_id, record.page_num, record.step, 0, record.page_count, record.ppt_name);
}

void CPptSelectView::coursewareClicked(CMediaClickable *item)
{
    // Unlike a plain courseware, an interactive one already selected is not sent again.
    if (item->getSelect())
        return;
    const QString id = item->getBtnID();
    selectCourseware(id, m_coursewareInfos);
    if (!m_coursewareInfos.contains(id))
        return;
    // A copy, because the signals below may lead to a new list while its fields are still being
    // read.
    const coursewareInfo record = m_coursewareInfos.value(id);
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    savePptStatus(id, record.extra1, record.extra2, record.extra3);
    emit sig_changePptUrl(QString(), true);
    emit sig_changePpt(record.courseware_id, record.extra1, record.extra2, record.extra3, record.page_count,
                       record.courseware_name);
}

// Type 1 is a video and 2 an audio, as set in addTile. Media clicks leave the courseware selection
// as it is.
void CPptSelectView::mediaClicked(CMediaClickable *item, int type)
{
    emit sig_changeMedia(type, item->mediaUrl(), item->displayName(), item->getBtnID());
}
