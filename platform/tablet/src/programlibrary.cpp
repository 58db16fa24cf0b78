/*
 * Loads a shared library by name from one given folder and looks up its functions, unless a table
 * of substitute functions is installed under that name. load() asks for the substitute first and
 * remembers it; resolve() then answers from that table or from the loaded QLibrary. The
 * substitutes are shared by the whole process, so one has to be installed before load() to be used
 * by it.
 */
#include <tablet/programlibrary.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>

namespace {

QMap<QString, ProgramLibrary::Functions> &substitutes()
{
    static QMap<QString, ProgramLibrary::Functions> table;
    return table;
}

} // namespace

ProgramLibrary::ProgramLibrary(const QString &name, const QString &folder)
    : m_name(name)
    , m_path(pathIn(folder, name))
{
}

bool ProgramLibrary::load()
{
    // This points into the shared table, so the entry must stay installed while this object
    // resolves symbols.
    m_pSubstitute = substitute(m_name);
    if (m_pSubstitute)
        return true;
    // An absolute file name keeps the loader away from its search path.
    if (!QFileInfo(m_path).isAbsolute() || !QFileInfo::exists(m_path)) {
        // The empty file name tells errorString() to build its own message.
        m_library.setFileName(QString());
        return false;
    }
    m_library.setFileName(m_path);
    return m_library.load();
}

QFunctionPointer ProgramLibrary::resolve(const char *symbol) const
{
    if (m_pSubstitute)
        return m_pSubstitute->value(QByteArray(symbol));
    return m_library.isLoaded() ? const_cast<QLibrary &>(m_library).resolve(symbol) : nullptr;
}

QString ProgramLibrary::errorString() const
{
    if (m_library.fileName().isEmpty())
        return QStringLiteral("Cannot load library %1: no such file in the program's folder").arg(m_path);
    return m_library.errorString();
}

QString ProgramLibrary::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ProgramLibrary::pathIn(const QString &folder, const QString &name)
{
    // Folder "/opt/app" and name "user32" give "/opt/app/libuser32.so".
    return folder + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

void ProgramLibrary::installSubstitute(const QString &name, const Functions &functions)
{
    substitutes().insert(name, functions);
}

void ProgramLibrary::removeSubstitute(const QString &name)
{
    substitutes().remove(name);
}

const ProgramLibrary::Functions *ProgramLibrary::substitute(const QString &name)
{
    auto it = substitutes().constFind(name);
    return it == substitutes().constEnd() ? nullptr : &it.value();
}
