// The two local player pages beside the programs: the media page, filled with its medium and
// loaded as HTML, and the live page's address for a live HLS stream.
#pragma once

#include <QString>

class KxWebEngineView;

namespace mediapage {

// "<programs' folder>/meida-player.html" and "<programs' folder>/m3u8-player.html".
QString mediaPageFile();
QString livePageFile();

// The page file read whole and filled as below; empty when it cannot be read.
QString filledPageFile(const QString &pageFile, const QString &url, int type, int startMs, bool autoPlay, int gain);

// Reads the media page, fills it with the medium (type 1 audio, 0 video; the start position in
// milliseconds; an empty url leaves the template for a later changeSource) and loads it into the
// view under the programs' folder, so that its relative references reach the installed files. A
// page file that cannot be read loads an empty page. Runs a local event loop while the view's
// browser is made (a re-entrancy point).
void loadMediaPage(KxWebEngineView *view, const QString &url, int type, int startMs, bool autoPlay, int gain);

// The live page's file URL with the stream's address in its "play_url" query, for loadUrl.
QString livePageUrl(const QString &hlsAddress);

} // namespace mediapage
