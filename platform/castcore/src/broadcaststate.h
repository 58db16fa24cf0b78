// What the one NDBroadcast holds: the media plumbing, the stream and the recording, the status
// thread and the window handle, all guarded by the operations' lock.
#pragma once

#include "castengine.h"
#include "statusreporter.h"

#include <castcore/ndbroadcast.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace castcore {

struct BroadcastState
{
    std::mutex operations;                 // held by every operation of NDBroadcast
    NDWindowHandle window = 0;
    CastEngine engine;
    std::shared_ptr<CastOutput> stream;    // guarded by operations
    std::shared_ptr<CastOutput> recording; // guarded by operations
    std::atomic<bool> recordingRuns{false}; // what the status thread reads of the recording
    StatusReporter status;
};

} // namespace castcore
