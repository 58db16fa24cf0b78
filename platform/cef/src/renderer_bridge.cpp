// Channel object of the renderer side; conversions between argument lists and JSON arrays.
#include "renderer_bridge.h"

#include <QJsonValue>
#include <cmath>
#include <limits>

namespace cefimpl {

// A call from the page's script is passed on unchanged as a signal, with the arguments still as
// JSON text. The two functions below convert between parsed JSON arrays and CEF lists, calling
// themselves for nested arrays. Both keep element positions, putting null where a type has no
// counterpart.
void RendererBridge::processMessage(const QString &url, const QString &name, const QString &argsJson, bool mainFrame)
{
    emit messageFromRenderer(url, name, argsJson, mainFrame);
}

CefRefPtr<CefListValue> listFromJson(const QJsonArray &array)
{
    CefRefPtr<CefListValue> list = CefListValue::Create();
    list->SetSize(size_t(array.size()));
    for (int i = 0; i < array.size(); ++i) {
        const QJsonValue v = array.at(i);
        const size_t index = size_t(i);
        switch (v.type()) {
        case QJsonValue::Bool:
            list->SetBool(index, v.toBool());
            break;
        case QJsonValue::Double: {
            const double d = v.toDouble();
            // 2.0 becomes the int 2, while 2.5 and 4294967296 stay doubles. The range test must
            // come before the cast, which is undefined for values that do not fit.
            if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
                list->SetInt(index, int(d));
            else
                list->SetDouble(index, d);
            break;
        }
        case QJsonValue::String:
            list->SetString(index, v.toString().toStdString());
            break;
        case QJsonValue::Array:
            list->SetList(index, listFromJson(v.toArray()));
            break;
        // Objects and undefined land here together with null, so the following elements keep their
        // index.
        default:
            list->SetNull(index);
            break;
        }
    }
    return list;
}

QJsonArray jsonFromList(CefRefPtr<CefListValue> list)
{
    QJsonArray array;
    // A missing list reads as an empty array.
    if (!list)
        return array;
    for (size_t i = 0; i < list->GetSize(); ++i) {
        switch (list->GetType(i)) {
        case VTYPE_BOOL: array.append(list->GetBool(i)); break;
        case VTYPE_INT: array.append(list->GetInt(i)); break;
        case VTYPE_DOUBLE: array.append(list->GetDouble(i)); break;
        case VTYPE_STRING: array.append(QString::fromStdString(list->GetString(i).ToString())); break;
        case VTYPE_LIST: array.append(jsonFromList(list->GetList(i))); break;
        default: array.append(QJsonValue()); break;
        }
    }
    return array;
}

} // namespace cefimpl
