// List values and process messages.
#include <cef/cef_process_message.h>
#include <cef/cef_values.h>

#include <vector>

namespace {

// Lists are vectors of tagged values, and a process message is a name with one such list. A
// value's type says which of its fields counts; the getters check it and return an empty result on
// a mismatch, while the setters reset the element before filling it. Lists are shared by
// reference, both nested in another list and inside a message, so a change made through one
// pointer is seen through the others until Copy() separates them.
struct Value
{
    CefValueType type = VTYPE_NULL;
    bool b = false;
    int i = 0;
    double d = 0.0;
    CefString s;
    CefRefPtr<CefListValue> list;
};

class ListValueImpl : public CefListValue
{
public:
    bool IsValid() override { return true; }
    bool IsReadOnly() override { return false; }
    CefRefPtr<CefListValue> Copy() override
    {
        CefRefPtr<ListValueImpl> copy = new ListValueImpl;
        copy->m_values = m_values;
        // The vector copy still shares the nested lists. Replacing them by their own copies, which
        // do the same in turn, makes the result independent at any depth.
        for (Value &v : copy->m_values)
            if (v.list)
                v.list = v.list->Copy();
        return copy;
    }
    bool SetSize(size_t size) override
    {
        // Growing adds null elements; shrinking drops those at the end.
        m_values.resize(size);
        return true;
    }
    size_t GetSize() override { return m_values.size(); }
    bool Clear() override
    {
        m_values.clear();
        return true;
    }
    bool Remove(size_t index) override
    {
        if (index >= m_values.size())
            return false;
        // Later elements move down by one index.
        m_values.erase(m_values.begin() + long(index));
        return true;
    }
    // VTYPE_INVALID means past the end, as opposed to VTYPE_NULL for an element that exists but is
    // empty.
    CefValueType GetType(size_t index) override { return index < m_values.size() ? m_values[index].type : VTYPE_INVALID; }
    bool GetBool(size_t index) override { return is(index, VTYPE_BOOL) && m_values[index].b; }
    int GetInt(size_t index) override { return is(index, VTYPE_INT) ? m_values[index].i : 0; }
    // No conversion takes place: an element stored as an int reads as 0.0 here.
    double GetDouble(size_t index) override { return is(index, VTYPE_DOUBLE) ? m_values[index].d : 0.0; }
    CefString GetString(size_t index) override { return is(index, VTYPE_STRING) ? m_values[index].s : CefString(); }
    CefRefPtr<CefListValue> GetList(size_t index) override
    {
        return is(index, VTYPE_LIST) ? m_values[index].list : CefRefPtr<CefListValue>();
    }
    bool SetNull(size_t index) override
    {
        at(index) = Value();
        return true;
    }
    bool SetBool(size_t index, bool value) override
    {
        Value &v = at(index);
        // Clears what the element held before, so that an old string or list is not kept alive
        // behind the new type.
        v = Value();
        v.type = VTYPE_BOOL;
        v.b = value;
        return true;
    }
    bool SetInt(size_t index, int value) override
    {
        Value &v = at(index);
        v = Value();
        v.type = VTYPE_INT;
        v.i = value;
        return true;
    }
    bool SetDouble(size_t index, double value) override
    {
        Value &v = at(index);
        v = Value();
        v.type = VTYPE_DOUBLE;
        v.d = value;
        return true;
    }
    bool SetString(size_t index, const CefString &value) override
    {
        Value &v = at(index);
        v = Value();
        v.type = VTYPE_STRING;
        v.s = value;
        return true;
    }
    bool SetList(size_t index, CefRefPtr<CefListValue> value) override
    {
        // A null list is refused and the element stays as it was, so an element of type VTYPE_LIST
        // has a list behind it.
        if (!value)
            return false;
        Value &v = at(index);
        v = Value();
        v.type = VTYPE_LIST;
        v.list = value;
        return true;
    }

private:
    bool is(size_t index, CefValueType type) const { return index < m_values.size() && m_values[index].type == type; }
    // Writing past the end grows the list: setting index 7 of an empty one gives eight elements,
    // the first seven null. The reference holds until the vector is next resized.
    Value &at(size_t index)
    {
        if (index >= m_values.size())
            m_values.resize(index + 1);
        return m_values[index];
    }

    std::vector<Value> m_values;
    IMPLEMENT_REFCOUNTING(ListValueImpl);
};

class ProcessMessageImpl : public CefProcessMessage
{
public:
    ProcessMessageImpl(const CefString &name, CefRefPtr<CefListValue> args) : m_name(name), m_args(args) {}

    bool IsValid() override { return true; }
    bool IsReadOnly() override { return false; }
    CefRefPtr<CefProcessMessage> Copy() override { return new ProcessMessageImpl(m_name, m_args->Copy()); }
    CefString GetName() override { return m_name; }
    // Hands out the message's own list, which is how callers fill in the arguments after Create().
    CefRefPtr<CefListValue> GetArgumentList() override { return m_args; }

private:
    CefString m_name;
    CefRefPtr<CefListValue> m_args;
    IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

} // namespace

CefRefPtr<CefListValue> CefListValue::Create()
{
    return new ListValueImpl;
}

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString &name)
{
    return new ProcessMessageImpl(name, CefListValue::Create());
}
