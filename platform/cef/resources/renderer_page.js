// The objects a page calls: __tavoraNative (messages to native code) and cefQuery/cefQueryCancel (queries).
(function () {
    'use strict';
    if (window.__tavoraNative)
        return;

    function call(name, args) {
        document.dispatchEvent(new CustomEvent('__tavoraNativeCall', {
            detail: JSON.stringify({ name: name, args: args })
        }));
    }

    var nativeObject = {
        sendMessage: function () { call('sendMessage', Array.prototype.slice.call(arguments)); },
        sendMsg2Native: function () { call('sendMsg2Native', Array.prototype.slice.call(arguments)); },
        jsNotify: function () { call('jsNotify', Array.prototype.slice.call(arguments)); },
        // Set by the page to receive native code's "reply" to each message
        onreply: null
    };
    Object.defineProperty(window, '__tavoraNative', { value: nativeObject, enumerable: false });

    document.addEventListener('__tavoraNativeReply', function (e) {
        var handler = nativeObject.onreply;
        if (typeof handler !== 'function')
            return;
        var args = [];
        try { args = JSON.parse(String(e.detail)); } catch (x) { args = []; }
        handler.apply(null, args);
    });

    var contextId = Math.floor(Math.random() * 2147483646) + 1;
    var nextRequestId = 1;
    var pending = {};

    window.cefQuery = function (query) {
        query = query || {};
        var id = nextRequestId++;
        pending[id] = query;
        call('cefQueryMsg', [contextId, id, String(query.request === undefined ? '' : query.request), !!query.persistent]);
        return id;
    };
    window.cefQueryCancel = function (id) {
        if (!pending.hasOwnProperty(id))
            return;
        delete pending[id];
        call('cefQueryCancelMsg', [contextId, id]);
    };
    document.addEventListener('__tavoraQueryReply', function (e) {
        var a;
        try { a = JSON.parse(String(e.detail)); } catch (x) { return; }
        if (a[0] !== contextId || !pending.hasOwnProperty(a[1]))
            return;
        var query = pending[a[1]];
        if (a[2]) {
            if (!query.persistent)
                delete pending[a[1]];
            if (typeof query.onSuccess === 'function')
                query.onSuccess(a[3]);
        } else {
            delete pending[a[1]];
            if (typeof query.onFailure === 'function')
                query.onFailure(a[3], a[4]);
        }
    });
})();
