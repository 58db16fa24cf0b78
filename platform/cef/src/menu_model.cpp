// Context-menu models.
#include <cef/cef_menu_model.h>

#include <vector>

namespace {

class MenuModelImpl : public CefMenuModel
{
public:
    explicit MenuModelImpl(CefRefPtr<CefMenuModelDelegate> delegate) : m_delegate(delegate) {}

    bool Clear() override
    {
        m_items.clear();
        return true;
    }
    int GetCount() override { return int(m_items.size()); }
    bool AddSeparator() override
    {
        m_items.push_back({-1, CefString(), MENUITEMTYPE_SEPARATOR, true});
        return true;
    }
    bool AddItem(int commandId, const CefString &label) override
    {
        m_items.push_back({commandId, label, MENUITEMTYPE_COMMAND, true});
        return true;
    }
    bool InsertItemAt(int index, int commandId, const CefString &label) override
    {
        if (index < 0 || index > GetCount())
            return false;
        m_items.insert(m_items.begin() + index, {commandId, label, MENUITEMTYPE_COMMAND, true});
        return true;
    }
    bool Remove(int commandId) override { return RemoveAt(GetIndexOf(commandId)); }
    bool RemoveAt(int index) override
    {
        if (!valid(index))
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    int GetIndexOf(int commandId) override
    {
        for (int i = 0; i < GetCount(); ++i)
            if (m_items[size_t(i)].type != MENUITEMTYPE_SEPARATOR && m_items[size_t(i)].commandId == commandId)
                return i;
        return -1;
    }
    int GetCommandIdAt(int index) override { return valid(index) ? m_items[size_t(index)].commandId : -1; }
    CefString GetLabelAt(int index) override { return valid(index) ? m_items[size_t(index)].label : CefString(); }
    MenuItemType GetTypeAt(int index) override
    {
        return valid(index) ? m_items[size_t(index)].type : MENUITEMTYPE_NONE;
    }
    bool IsEnabledAt(int index) override { return valid(index) && m_items[size_t(index)].enabled; }
    bool SetEnabledAt(int index, bool enabled) override
    {
        if (!valid(index))
            return false;
        m_items[size_t(index)].enabled = enabled;
        return true;
    }

private:
    struct Item
    {
        int commandId;
        CefString label;
        MenuItemType type;
        bool enabled;
    };
    bool valid(int index) const { return index >= 0 && index < int(m_items.size()); }

    CefRefPtr<CefMenuModelDelegate> m_delegate;
    std::vector<Item> m_items;
    IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

} // namespace

CefRefPtr<CefMenuModel> CefMenuModel::CreateMenuModel(CefRefPtr<CefMenuModelDelegate> delegate)
{
    return new MenuModelImpl(delegate);
}
