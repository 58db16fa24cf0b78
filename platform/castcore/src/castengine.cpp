// Which outputs receive the capture, and what the capture runs with.
#include "castengine.h"

#include <algorithm>

namespace castcore {

// Hands each captured picture and sound block to the current outputs and fits the capture to them.
// The capture callbacks work on a copy of the output list, while adding or removing an output
// changes the list under its mutex and then calls updateCapture(), which starts, reconfigures or
// stops the sources.
CastEngine::CastEngine()
    : m_capture([this](const VideoFrameRef &frame) { deliverVideo(frame); })
    , m_sound([this](const AudioBlockRef &block) { deliverAudio(block); })
{
    avdevice_register_all();
}

CastEngine::~CastEngine()
{
    // Both sources stop first, because the list and mutex their callbacks use are declared after
    // them and so are destroyed before them.
    m_capture.stop();
    m_sound.stop();
}

std::vector<std::shared_ptr<CastOutput>> CastEngine::outputs()
{
    std::lock_guard<std::mutex> lock(m_outputsMutex);
    return m_outputs;
}

void CastEngine::deliverVideo(const VideoFrameRef &frame)
{
    for (const auto &output : outputs())
        output->pushVideo(frame);
}

void CastEngine::deliverAudio(const AudioBlockRef &block)
{
    for (const auto &output : outputs())
        output->pushAudio(block);
}

void CastEngine::addOutput(const std::shared_ptr<CastOutput> &output)
{
    {
        std::lock_guard<std::mutex> lock(m_outputsMutex);
        m_outputs.push_back(output);
    }
    // Called after the lock's scope ends: updateCapture() takes the same non-recursive mutex
    // through outputs() and would deadlock.
    updateCapture();
}

void CastEngine::removeOutput(const std::shared_ptr<CastOutput> &output)
{
    {
        std::lock_guard<std::mutex> lock(m_outputsMutex);
        m_outputs.erase(std::remove(m_outputs.begin(), m_outputs.end(), output), m_outputs.end());
    }
    updateCapture();
}

void CastEngine::updateCapture()
{
    const std::vector<std::shared_ptr<CastOutput>> current = outputs();
    if (current.empty()) {
        m_capture.stop();
        m_sound.stop();
        return;
    }
    const auto stream = std::find_if(current.begin(), current.end(),
                                     [](const auto &output) { return output->kind() == CastOutput::Kind::Stream; });
    const StreamSettings &leading = (stream != current.end() ? *stream : current.front())->settings();
    CaptureConfig config;
    config.display = processDisplay();
    config.area = leading.area;
    config.drawPointer = leading.drawPointer;
    config.showRegion = leading.showRegion;
    // A stream at 15 and a recording at 30 give 30; the slower output leaves out surplus pictures
    // itself.
    config.frameRate = 0;
    for (const auto &output : current)
        config.frameRate = std::max(config.frameRate, output->settings().video.frameRate);
    // An unchanged configuration leaves a running capture undisturbed when outputs come or go.
    if (!m_capture.running() || !(m_capture.config() == config))
        m_capture.start(config);
    if (!m_sound.running())
        m_sound.start();
}

} // namespace castcore
