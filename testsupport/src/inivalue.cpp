// A key of the test program's ini file for the scope of one object.
#include <testsupport/inivalue.h>

#include <corekit/corekit.h>

#include <QSettings>

namespace testsupport {

IniValue::IniValue(const QString &key, const QVariant &value)
    : m_key(key)
{
    CoreKit::Instance()->globalSettings()->setValue(key, value);
}

IniValue::~IniValue()
{
    CoreKit::Instance()->globalSettings()->remove(m_key);
}

} // namespace testsupport
