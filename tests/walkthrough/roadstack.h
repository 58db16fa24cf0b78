// The road's own stack: the steps run beside tavora's event loops, never inside one of them.
#pragma once

#include <functional>

// tavora opens dialogs with exec() and loads pages in local event loops; a step that waited in an
// event loop of its own could not go on until such a loop ended, and a click that opens one would
// not return until the dialog closed. So the road runs as a coroutine on a stack of its own: a
// wait hands control back to whatever event loop of tavora's runs now and is resumed from it on
// the next tick (every few milliseconds), and every action of the person (a click, a key, a step
// of a drag) is handed to that loop to run on tavora's stack, where it may open its dialog.
namespace roadstack {

// Starts the road from tavora's event loop; whenDone runs on tavora's stack once the road ended.
// If tavora's loop ends first (the road quit it), the rest of the road runs while the
// application object still exists (on QCoreApplication::aboutToQuit).
void start(std::function<void()> road, std::function<void()> whenDone);

// Whether the caller runs on the road's stack.
bool onRoad();
// Whether tavora's event loop has ended (the road goes on from QCoreApplication::aboutToQuit).
bool tavoraLoopEnded();
// Back to tavora's event loop until the next tick. Only on the road.
void nextTick();
// Runs the action on tavora's stack from its event loop and returns on the road once the action
// has begun; it may still run (a dialog's exec) when the road goes on. Off the road it just runs.
void act(std::function<void()> action);

} // namespace roadstack
