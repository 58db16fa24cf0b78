// List values: the argument lists of process messages.
#pragma once

#include <cef/cef_base.h>
#include <cef/cef_types.h>

// Carries typed values by position, so the two sides of a process message must agree on the order
// and type of the arguments. The enumeration names the type an element can report, and a list may
// hold further lists.
enum cef_value_type_t { VTYPE_INVALID = 0, VTYPE_NULL, VTYPE_BOOL, VTYPE_INT, VTYPE_DOUBLE, VTYPE_STRING,
                        VTYPE_BINARY, VTYPE_DICTIONARY, VTYPE_LIST };
typedef cef_value_type_t CefValueType;

// Reading an absent or mistyped element gives the type's empty value (false, 0, 0.0, "", no list).
class CEF_EXPORT CefListValue : public virtual CefBaseRefCounted
{
public:
    static CefRefPtr<CefListValue> Create();

    virtual bool IsValid() = 0;
    virtual bool IsReadOnly() = 0;
    virtual CefRefPtr<CefListValue> Copy() = 0;
    virtual bool SetSize(size_t size) = 0;
    virtual size_t GetSize() = 0;
    virtual bool Clear() = 0;
    virtual bool Remove(size_t index) = 0;
    // Tells a stored value from a fallback: GetInt gives 0 for a stored 0 as well as for an absent
    // or mistyped element, so check for VTYPE_INT when the difference matters.
    virtual CefValueType GetType(size_t index) = 0;
    virtual bool GetBool(size_t index) = 0;
    virtual int GetInt(size_t index) = 0;
    virtual double GetDouble(size_t index) = 0;
    virtual CefString GetString(size_t index) = 0;
    virtual CefRefPtr<CefListValue> GetList(size_t index) = 0;
    virtual bool SetNull(size_t index) = 0;
    virtual bool SetBool(size_t index, bool value) = 0;
    virtual bool SetInt(size_t index, int value) = 0;
    virtual bool SetDouble(size_t index, double value) = 0;
    virtual bool SetString(size_t index, const CefString &value) = 0;
    virtual bool SetList(size_t index, CefRefPtr<CefListValue> value) = 0;
};
