// A key of the test program's ini file for the scope of one object.
#pragma once

#include <QString>
#include <QVariant>

namespace testsupport {

// Sets the key of "tavora.ini" in the test program's application folder (CoreKit's settings
// object) and removes it again when it goes. Code that reads its keys once, when it is made,
// must be made inside the scope. Linked with testsupport_reportlog.
class IniValue
{
public:
    IniValue(const QString &key, const QVariant &value);
    ~IniValue();
    IniValue(const IniValue &) = delete;
    IniValue &operator=(const IniValue &) = delete;

private:
    QString m_key;
};

} // namespace testsupport
