// The application mediator's decisions, apart from its dialogs and notifications.
#pragma once

#include <corekit/functionmodulestatus.h>

#include <QString>

#include <optional>

namespace applicationrules {

// The client's IPv4 address as the request header carries it: four dot-separated parts read as
// decimal numbers, the first most significant; a part that does not parse counts 0. Nothing
// for a text of another number of parts.
std::optional<quint32> ipv4Number(const QString &text);

// What closing the main window asks first.
enum class CloseQuestion {
    None,      // outside a room: the program ends
    ClassOver, // the teacher of a begun class: end it ("leave quit") or only leave ("temp quit")
    LeaveRoom, // anyone else in a begun class
    NoneLeave, // in a room whose class has not begun: leave at once
};
CloseQuestion closeQuestion(bool inRoom, bool teacher, int liveStatus);

// What the answer to the question means; the dialog results are PopupDialog's (0 the first
// button, 1 the second, 2 the close button, -1 closed otherwise).
enum class CloseOutcome {
    Stay,
    Leave,
    EndClass, // end the class if no interactive module runs, then leave
};
CloseOutcome closeOutcome(CloseQuestion question, int dialogResult);

// The phonetic question opens only in a begun class while none of the modules that would
// compete with it runs.
bool phoneticQuestionAllowed(int liveStatus, const FunctionModuleStatus &modules);

} // namespace applicationrules
