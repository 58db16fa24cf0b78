/*
 * Decisions without side effects: callers pass in the state and act on the answer. For a close,
 * closeQuestion picks what to ask, the caller shows the dialog, and closeOutcome turns question
 * and result into the action.
 */
#include "applicationrules.h"

#include <corekit/globalenum.h>

#include <QStringList>

namespace applicationrules {

std::optional<quint32> ipv4Number(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    quint32 number = 0;
    for (const QString &part : parts)
        number = number * 256 + part.toUInt(nullptr, 10);
    return number;
}

CloseQuestion closeQuestion(bool inRoom, bool teacher, int liveStatus)
{
    if (!inRoom)
        return CloseQuestion::None;
    // Outside a begun class the room is left without asking, for teacher and student alike.
    if (liveStatus != GlobalEnum::LiveBegun)
        return CloseQuestion::NoneLeave;
    return teacher ? CloseQuestion::ClassOver : CloseQuestion::LeaveRoom;
}

CloseOutcome closeOutcome(CloseQuestion question, int dialogResult)
{
    switch (question) {
    case CloseQuestion::ClassOver:
        switch (dialogResult) {
        case 0:
            return CloseOutcome::EndClass;
        case 2:
            return CloseOutcome::Stay;
        default: // "temp quit", or closed without a button
            return CloseOutcome::Leave;
        }
    case CloseQuestion::LeaveRoom:
        // Results 1 and 2 keep the user in the room; 0 leaves, and so does a value such as -1.
        return dialogResult == 1 || dialogResult == 2 ? CloseOutcome::Stay : CloseOutcome::Leave;
    // No dialog was shown, so the result is still the caller's -1 and is ignored.
    case CloseQuestion::NoneLeave:
        return CloseOutcome::Leave;
    case CloseQuestion::None:
        break;
    }
    return CloseOutcome::Stay;
}

bool phoneticQuestionAllowed(int liveStatus, const FunctionModuleStatus &modules)
{
    if (liveStatus != GlobalEnum::LiveBegun)
        return false;
    // One running module from this list is enough to refuse; others do not block the question.
    for (const FunctionModuleStatus::FuncModuleName module :
         {FunctionModuleStatus::OpenPhoneticQues, FunctionModuleStatus::Lianmai, FunctionModuleStatus::ReadingQuestion,
          FunctionModuleStatus::PushingQuestion, FunctionModuleStatus::PhoneticQuestion}) {
        if (modules.isSomeModuleInOpring(module))
            return false;
    }
    return true;
}

} // namespace applicationrules
