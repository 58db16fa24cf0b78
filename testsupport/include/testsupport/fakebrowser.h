// Recording stand-ins for the browser engine's browser, frame, download and menu interfaces, for handler tests.
#pragma once

#include <string>
#include <vector>

#include <cef/cef_client.h>

// Lets handler code run without a browser engine: the calls a test wants to check are recorded in
// public fields, and the other methods do nothing or return fixed or preset values. One
// FakeBrowser is both the browser and its host, so what a handler does through GetHost lands in
// the same object. The classes are reference counted and delete themselves with the last
// reference, so they are created with new and held in a CefRefPtr. Nothing here calls back into a
// handler; a test makes those calls itself and then reads the fields.
class FakeBrowser : public CefBrowser, public CefBrowserHost
{
public:
    explicit FakeBrowser(int id, bool popup = false) : id(id), popup(popup) {}

    int id;
    bool popup;
    bool hasDocument = true;
    CefWindowHandle windowHandle = kNullWindowHandle;
    // Messages in the order sent. The target process is not recorded, and sending always reports
    // success.
    std::vector<CefRefPtr<CefProcessMessage>> sent;
    std::vector<PaintElementType> invalidated;
    int closeRequests = 0;
    // Tells of the latest request only, and means something only once closeRequests is above 0.
    bool lastCloseForced = false;
    CefRefPtr<CefFrame> mainFrame; // none unless a test gives one

    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    bool CanGoBack() override { return false; }
    bool CanGoForward() override { return false; }
    void GoBack() override {}
    void GoForward() override {}
    bool IsLoading() override { return false; }
    void Reload() override {}
    void StopLoad() override {}
    int GetIdentifier() override { return id; }
    // Compares identifiers, not objects: two fakes made with the same id count as the same
    // browser, and null never does.
    bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == id; }
    bool IsPopup() override { return popup; }
    bool HasDocument() override { return hasDocument; }
    CefRefPtr<CefFrame> GetMainFrame() override { return mainFrame; }
    bool SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage> message) override
    {
        sent.push_back(message);
        return true;
    }

    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    // Only takes note of the request. The browser stays usable and no closing callback follows.
    void CloseBrowser(bool forceClose) override
    {
        ++closeRequests;
        lastCloseForced = forceClose;
    }
    void SetFocus(bool) override {}
    CefWindowHandle GetWindowHandle() override { return windowHandle; }
    CefWindowHandle GetOpenerWindowHandle() override { return kNullWindowHandle; }
    CefRefPtr<CefClient> GetClient() override { return nullptr; }
    double GetZoomLevel() override { return 0; }
    void SetZoomLevel(double) override {}
    // Presents the browser as one without a window, which paints through its client.
    bool IsWindowRenderingDisabled() override { return true; }
    void WasResized() override {}
    void WasHidden(bool) override {}
    void NotifyScreenInfoChanged() override {}
    void Invalidate(PaintElementType type) override { invalidated.push_back(type); }
    void SendKeyEvent(const CefKeyEvent &) override {}
    void SendMouseClickEvent(const CefMouseEvent &, MouseButtonType, bool, int) override {}
    void SendMouseMoveEvent(const CefMouseEvent &, bool) override {}
    void SendMouseWheelEvent(const CefMouseEvent &, int, int) override {}
    void SendFocusEvent(bool) override {}
    void SendCaptureLostEvent() override {}
    void ImeCommitText(const CefString &, const CefRange &, int) override {}
    void ImeCancelComposition() override {}
    int GetWindowlessFrameRate() override { return 30; }
    void SetWindowlessFrameRate(int) override {}

    // One count serves both base classes, so a reference to the host keeps the browser alive too.
    IMPLEMENT_REFCOUNTING(FakeBrowser);
};

// Records what it is told to load without loading it: url keeps the constructor's value, and
// GetURL goes on returning it after LoadURL.
class FakeFrame : public CefFrame
{
public:
    explicit FakeFrame(const std::string &url, bool main = true) : url(url), main(main) {}

    std::string url;
    bool main;
    std::vector<std::string> calls; // "url:<address>" or "string:<address>:<html>"

    bool IsValid() override { return true; }
    void LoadURL(const CefString &u) override { calls.push_back("url:" + u.ToString()); }
    // The content comes first in the call but last in the record: "hi" loaded at about:blank is
    // noted as "string:about:blank:hi".
    void LoadString(const CefString &s, const CefString &u) override
    {
        calls.push_back("string:" + u.ToString() + ":" + s.ToString());
    }
    void ExecuteJavaScript(const CefString &, const CefString &, int) override {}
    bool IsMain() override { return main; }
    bool IsFocused() override { return main; }
    CefString GetName() override { return CefString(); }
    // Every fake frame has this identifier, so frames cannot be told apart by it.
    int64 GetIdentifier() override { return 1; }
    CefRefPtr<CefFrame> GetParent() override { return nullptr; }
    CefString GetURL() override { return url; }
    CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }

    IMPLEMENT_REFCOUNTING(FakeFrame);
};

// A download at whatever point the test sets: changing the fields between two handler calls plays
// its progress. It counts as in progress until complete is set, whatever the byte counts say, and
// is never cancelled.
class FakeDownloadItem : public CefDownloadItem
{
public:
    uint32 id = 7;
    bool complete = false;
    int64 received = 0;
    int64 total = 0;
    std::string path;

    bool IsValid() override { return true; }
    bool IsInProgress() override { return !complete; }
    bool IsComplete() override { return complete; }
    bool IsCanceled() override { return false; }
    // 50 of 200 bytes give 25, and 1 of 3 gives 33, as the division drops the rest. A total of 0
    // stands for an unknown size and gives -1, which also avoids dividing by zero.
    int GetPercentComplete() override { return total ? int(received * 100 / total) : -1; }
    int64 GetTotalBytes() override { return total; }
    int64 GetReceivedBytes() override { return received; }
    CefString GetFullPath() override { return path; }
    uint32 GetId() override { return id; }
    CefString GetURL() override { return CefString(); }
    CefString GetSuggestedFileName() override { return CefString(); }
    CefString GetMimeType() override { return CefString(); }

    IMPLEMENT_REFCOUNTING(FakeDownloadItem);
};

// Notes the handler's answer and starts no download. The count tells a missing answer from one
// with an empty path, and shows a second answer, which overwrites the first one's values.
class FakeBeforeDownloadCallback : public CefBeforeDownloadCallback
{
public:
    int calls = 0;
    std::string path;
    bool showDialog = false;
    void Continue(const CefString &downloadPath, bool show) override
    {
        ++calls;
        path = downloadPath.ToString();
        showDialog = show;
    }
    IMPLEMENT_REFCOUNTING(FakeBeforeDownloadCallback);
};

// A right-click described by its flags alone; the position, addresses and selection stay empty
// whatever the flags say, and IsEditable stays false.
class FakeMenuParams : public CefContextMenuParams
{
public:
    // Takes an int because or-ing several flag values together gives an int in C++; GetTypeFlags
    // casts it back with all bits kept.
    explicit FakeMenuParams(int flags) : flags(flags) {}
    int flags;
    int GetXCoord() override { return 0; }
    int GetYCoord() override { return 0; }
    TypeFlags GetTypeFlags() override { return TypeFlags(flags); }
    CefString GetLinkUrl() override { return CefString(); }
    CefString GetSourceUrl() override { return CefString(); }
    CefString GetPageUrl() override { return CefString(); }
    CefString GetFrameUrl() override { return CefString(); }
    MediaType GetMediaType() override { return CM_MEDIATYPE_NONE; }
    CefString GetSelectionText() override { return CefString(); }
    bool IsEditable() override { return false; }
    IMPLEMENT_REFCOUNTING(FakeMenuParams);
};
