// Renderer side of the bridge. It runs in a script world of its own, which page scripts cannot reach, so the
// address it attaches to each message is the sending document's real one. Only the top frame has the channel
// to the browser side; a sub-frame of the same origin passes its messages through the top frame.
(function () {
    'use strict';
    if (window.__tavoraRenderer)
        return;

    var isTop = (window === window.top);
    var pageNames = { sendMessage: 1, sendMsg2Native: 1, jsNotify: 1, cefQueryMsg: 1, cefQueryCancelMsg: 1 };
    var textTypes = { text: 1, search: 1, url: 1, tel: 1, email: 1, password: 1, number: 1, date: 1,
                      'datetime-local': 1, month: 1, time: 1, week: 1 };

    function selfUrl() {
        // srcdoc and blank frames belong to the document that made them, whatever base address they declare:
        // the address is the nearest ancestor's that is no about: document. An ancestor of another origin
        // cannot be read, which leaves an address the browser side refuses.
        var w = window;
        try {
            for (var i = 0; i < 16 && w.location.protocol === 'about:' && w !== w.parent; ++i)
                w = w.parent;
            return String(w.location.href);
        } catch (e) {
            return 'about:blank';
        }
    }

    var renderer = {
        bridge: null,
        queue: [],
        lastEditable: false,
        // Set by the browser side once it has seen a load of this document end (see documentState).
        loadEnded: false,
        post: function (url, name, args, mainFrame) {
            if (this.bridge)
                this.bridge.processMessage(url, name, JSON.stringify(args), mainFrame);
            else
                this.queue.push([url, name, args, mainFrame]);
        },
        focusChanged: function () {
            setTimeout(function () {
                var editable = isEditable(deepActiveElement());
                if (editable !== renderer.lastEditable) {
                    renderer.lastEditable = editable;
                    renderer.post(selfUrl(), 'ClientRenderer.FocusedNodeChanged', [editable], true);
                }
            }, 0);
        }
    };
    Object.defineProperty(window, '__tavoraRenderer', { value: renderer });

    function route(name, args) {
        if (isTop) {
            renderer.post(selfUrl(), name, args, true);
            return;
        }
        try {
            window.top.__tavoraRenderer.post(selfUrl(), name, args, false);
        } catch (e) {
            console.warn('bridge: a frame of another origin cannot reach native code');
        }
    }

    function deepActiveElement() {
        var el = document.activeElement;
        for (var i = 0; i < 16 && el && (el.tagName === 'IFRAME' || el.tagName === 'FRAME'); ++i) {
            var doc = null;
            try { doc = el.contentDocument; } catch (e) { doc = null; }
            if (!doc)
                break;
            el = doc.activeElement;
        }
        return el;
    }

    function isEditable(el) {
        if (!el)
            return false;
        if (el.isContentEditable)
            return true;
        if (el.tagName === 'TEXTAREA')
            return !el.readOnly && !el.disabled;
        if (el.tagName === 'INPUT')
            return !!textTypes[String(el.type).toLowerCase()] && !el.readOnly && !el.disabled;
        return false;
    }

    function onFocus() {
        if (isTop) {
            renderer.focusChanged();
            return;
        }
        try { window.top.__tavoraRenderer.focusChanged(); } catch (e) { /* other origin */ }
    }
    window.addEventListener('focusin', onFocus, true);
    window.addEventListener('focusout', onFocus, true);

    // The page's calls, from the page-world object __tavoraNative
    document.addEventListener('__tavoraNativeCall', function (e) {
        var call;
        try { call = JSON.parse(String(e.detail)); } catch (x) { return; }
        if (!call || typeof call.name !== 'string' || !pageNames.hasOwnProperty(call.name) || !Array.isArray(call.args))
            return;
        route(call.name, call.args);
    }, true);

    // The engine's own error page names the address that failed: it is never seen. The program shows
    // its own page in its place; in a sub-frame the frame stays empty. The style goes in as soon as the
    // root element exists, before anything is painted.
    function hideErrorPage() {
        function hide() {
            var style = document.createElement('style');
            style.textContent = 'html { visibility: hidden !important; }';
            document.documentElement.appendChild(style);
        }
        if (document.documentElement) {
            hide();
            return;
        }
        var watch = new MutationObserver(function () {
            if (!document.documentElement)
                return;
            watch.disconnect();
            hide();
        });
        watch.observe(document, { childList: true });
    }

    // The engine's own error page: tell the browser side which load failed and why.
    function reportErrorPage() {
        var scripts = document.getElementsByTagName('script');
        var marker = 'loadTimeData.data = ';
        for (var i = 0; i < scripts.length; ++i) {
            var text = scripts[i].textContent || '';
            var at = text.indexOf(marker);
            if (at < 0)
                continue;
            var json = text.substring(at + marker.length).replace(/;\s*$/, '');
            try {
                var data = JSON.parse(json);
                var failedUrl = data.summary && data.summary.failedUrl ? String(data.summary.failedUrl) : '';
                renderer.post(String(location.href), '__tavora.loadError', [String(data.errorCode || ''), failedUrl], true);
            } catch (x) { /* not the data block */ }
            return;
        }
    }

    if (location.protocol === 'chrome-error:')
        hideErrorPage();

    if (!isTop || typeof qt === 'undefined' || !qt.webChannelTransport)
        return;

    // The retry button of the program's page for a failed load. Any page may carry such an element;
    // the browser side acts only while its own page is shown.
    document.addEventListener('click', function (e) {
        var target = e.target;
        if (target && target.closest && target.closest('[data-tavora-retry]'))
            renderer.post(selfUrl(), 'ClientRenderer.RetryLoad', [], true);
    }, true);

    new QWebChannel(qt.webChannelTransport, function (channel) {
        var bridge = channel.objects.__tavoraRenderer;
        bridge.messageToRenderer.connect(function (name, argsJson) {
            if (name === 'reply')
                document.dispatchEvent(new CustomEvent('__tavoraNativeReply', { detail: argsJson }));
            else if (name === 'cefQueryMsg')
                document.dispatchEvent(new CustomEvent('__tavoraQueryReply', { detail: argsJson }));
        });
        renderer.bridge = bridge;
        // First of all: this document is the frame's now (the answer to its load has come).
        renderer.post(selfUrl(), '__tavora.documentStarted', [], true);
        var queued = renderer.queue;
        renderer.queue = [];
        for (var i = 0; i < queued.length; ++i)
            renderer.post.apply(renderer, queued[i]);
        // A new document starts the browser side's focus state afresh.
        renderer.lastEditable = isEditable(deepActiveElement());
        renderer.post(selfUrl(), 'ClientRenderer.FocusedNodeChanged', [renderer.lastEditable], true);
    });

    if (location.protocol === 'chrome-error:') {
        if (document.readyState === 'loading')
            document.addEventListener('DOMContentLoaded', reportErrorPage);
        else
            reportErrorPage();
    }
})();
