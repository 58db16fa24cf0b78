// Zip archives of files over libzip: writing with name-only entries, and extraction that stays
// inside its destination.
#include <corekit/systemutils.h>

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <memory>
#include <utility>

namespace totalcommon {

namespace {

constexpr zip_uint32_t kCompressionLevel = 6;
const QString kZipLogModule = QStringLiteral("corekit");

struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// The entry name of a file: its path cut after the last separator, "\" counting as one.
QString entryName(const QString &path)
{
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

void addFile(zip_t *archive, const QString &path)
{
    const QString name = entryName(path);
    const QByteArray localPath = QFile::encodeName(path);
    struct stat info;
    // Checked first: a source that fails only at the end would make the whole archive fail.
    if (name.isEmpty() || ::stat(localPath.constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || ::access(localPath.constData(), R_OK) != 0)
        return;
    zip_source_t *source = zip_source_file(archive, localPath.constData(), 0, 0);
    if (!source)
        return;
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source); // a second file of the same name, for instance
        return;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, kCompressionLevel);
    // The permission bits travel with the entry, so programs unpacked by an update stay runnable.
    zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(S_IFREG | (info.st_mode & 0777)) << 16);
}

struct Entry
{
    zip_uint64_t index = 0;
    QStringList parts; // the relative path's components
    bool directory = false;
    bool executable = false;
};

// Why an entry may not be extracted, or an empty text when it may.
QString refusal(zip_t *archive, zip_uint64_t index, Entry &entry)
{
    const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw)
        return QStringLiteral("unreadable name");
    QString name = QString::fromUtf8(raw);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("absolute entry ") + name;
    entry.index = index;
    entry.directory = name.endsWith(QLatin1Char('/'));
    entry.parts.clear();
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return QStringLiteral("entry outside the destination ") + name;
        if (part != QLatin1String("."))
            entry.parts.append(part);
    }
    if (entry.parts.isEmpty())
        return entry.directory ? QString() : QStringLiteral("entry without a name ") + name;

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0
        && system == ZIP_OPSYS_UNIX) {
        const mode_t mode = mode_t(attributes >> 16);
        if (S_ISLNK(mode))
            return QStringLiteral("link entry ") + name;
        entry.executable = (mode & 0111) != 0;
    }
    return QString();
}

// Walks the entry's path below the destination as it stands before anything is written, so
// that an archive is refused whole rather than half unpacked. Nothing on the way may be a link
// (it could lead out of the destination), and every folder on the way must be one. The writes
// check the same again as they go (writeEntry).
bool safePath(const QString &destination, const Entry &entry)
{
    QString path = destination;
    for (int i = 0; i < entry.parts.size(); ++i) {
        path += QLatin1Char('/') + entry.parts.at(i);
        const QFileInfo info(path);
        if (info.isSymLink())
            return false;
        const bool last = i == entry.parts.size() - 1;
        if (last && !entry.directory)
            return !info.exists() || info.isFile();
        if (info.exists() && !info.isDir())
            return false;
    }
    return true;
}

// A descriptor that closes itself.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The folder `name` inside the folder `parent`, made when missing. Opened without following
// a link, so that a folder swapped for a link after the checks cannot lead outside.
Fd openFolder(int parent, const QString &name)
{
    const QByteArray local = QFile::encodeName(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Fd folder(::openat(parent, local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.valid() || errno != ENOENT)
            return folder;
        if (::mkdirat(parent, local.constData(), 0755) != 0 && errno != EEXIST)
            return Fd();
    }
    return Fd();
}

// The entry's file, created anew: whatever stood under its name (a file, a hard link to a file
// elsewhere, a link placed there since the checks) is removed first, and the name is then
// created exclusively and without following a link, so the write reaches nothing but the new file.
Fd createFile(int folder, const QString &name)
{
    const QByteArray local = QFile::encodeName(name);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::unlinkat(folder, local.constData(), 0) != 0 && errno != ENOENT)
            return Fd(); // a folder, or a name this user may not remove
        Fd file(::openat(folder, local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.valid() || errno != EEXIST)
            return file;
    }
    return Fd(); // something keeps putting the name back
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool writeEntry(zip_t *archive, const Entry &entry, int destination)
{
    Fd folder(::fcntl(destination, F_DUPFD_CLOEXEC, 0));
    const int folders = entry.directory ? entry.parts.size() : entry.parts.size() - 1;
    for (int i = 0; i < folders && folder.valid(); ++i)
        folder = openFolder(folder.get(), entry.parts.at(i));
    if (!folder.valid())
        return false;
    if (entry.directory)
        return true;

    std::unique_ptr<zip_file_t, ZipFileCloser> source(zip_fopen_index(archive, entry.index, 0));
    if (!source)
        return false;
    const Fd file = createFile(folder.get(), entry.parts.last());
    if (!file.valid())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(source.get(), buffer, sizeof buffer);
        if (read < 0)
            return false; // damaged data or a wrong checksum
        if (read == 0)
            break;
        if (!writeAll(file.get(), buffer, size_t(read)))
            return false;
    }
    return !entry.executable || ::fchmod(file.get(), 0755) == 0;
}

} // namespace

void doCompress(const QVector<QString> &files, QString archive)
{
    // libzip creates the file only when it closes the archive: a folder that is missing or not
    // writable shows there, and is reported the same way as an archive that cannot be opened.
    const auto reportNotCreated = [&archive] {
        CoreKit::Instance()->logReport({ReportKey::Function, QStringLiteral("des_file")},
                                       {QStringLiteral("totalcommon::doCompress"), archive}, ReportCategory::Flag);
    };
    int error = 0;
    ZipHandle zip(zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) {
        reportNotCreated();
        return;
    }
    for (const QString &file : files)
        addFile(zip.get(), file);
    if (zip_close(zip.get()) == 0) {
        zip.release();
        return;
    }
    CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::doCompress--zip_close--%1--%2")
                                    .arg(archive, QString::fromUtf8(zip_strerror(zip.get()))),
                                kZipLogModule);
    reportNotCreated();
}

bool doUncompress(QString archive, QString destination)
{
    int error = 0;
    ZipHandle zip(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error));
    if (!zip) {
        CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::doUncompress--zip_open--%1--%2").arg(archive).arg(error),
                                    kZipLogModule);
        return false;
    }
    destination = QDir::cleanPath(destination);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    QVector<Entry> entries;
    entries.reserve(int(qMax<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry;
        QString why = refusal(zip.get(), zip_uint64_t(i), entry);
        if (why.isEmpty() && !safePath(destination, entry))
            why = QStringLiteral("entry through a link or over a folder ") + entry.parts.join(QLatin1Char('/'));
        if (!why.isEmpty()) {
            CoreKit::Instance()->logMsg(
                QStringLiteral("totalcommon::doUncompress--refused--%1--%2").arg(archive, why), kZipLogModule);
            return false;
        }
        entries.append(entry);
    }

    if (!QDir().mkpath(destination))
        return false;
    // Every write below goes through descriptors opened from this one, never through a path
    // that could have changed since the checks above.
    const Fd root(::open(QFile::encodeName(destination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid())
        return false;
    bool ok = true;
    for (const Entry &entry : qAsConst(entries)) {
        if (!writeEntry(zip.get(), entry, root.get())) {
            CoreKit::Instance()->logMsg(QStringLiteral("totalcommon::doUncompress--write--%1")
                                            .arg(destination + QLatin1Char('/') + entry.parts.join(QLatin1Char('/'))),
                                        kZipLogModule);
            ok = false;
        }
    }
    return ok;
}

} // namespace totalcommon
