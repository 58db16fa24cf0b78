// A context menu's items as the context-menu handler may change them before the menu is shown.
#pragma once

#include <cef/cef_base.h>
#include <cef/cef_types.h>

// Models a menu as an ordered list whose items are addressed either by command id or by position.
// The delegate passed at creation declares no methods of its own.
class CefMenuModelDelegate : public virtual CefBaseRefCounted
{
};

class CEF_EXPORT CefMenuModel : public virtual CefBaseRefCounted
{
public:
    typedef cef_menu_item_type_t MenuItemType;

    static CefRefPtr<CefMenuModel> CreateMenuModel(CefRefPtr<CefMenuModelDelegate> delegate);

    virtual bool Clear() = 0;
    virtual int GetCount() = 0;
    virtual bool AddSeparator() = 0;
    virtual bool AddItem(int commandId, const CefString &label) = 0;
    virtual bool InsertItemAt(int index, int commandId, const CefString &label) = 0;
    virtual bool Remove(int commandId) = 0;
    virtual bool RemoveAt(int index) = 0;
    // Turns a command id into a position for the *At methods. Inserting or removing an item shifts
    // those behind it, so look the position up again after such a change.
    virtual int GetIndexOf(int commandId) = 0;
    virtual int GetCommandIdAt(int index) = 0;
    virtual CefString GetLabelAt(int index) = 0;
    virtual MenuItemType GetTypeAt(int index) = 0;
    virtual bool IsEnabledAt(int index) = 0;
    virtual bool SetEnabledAt(int index, bool enabled) = 0;
};
