// The cursor and input calls of the pen path: a substitute "user32" takes them when installed.
#include <tablet/pointerinput.h>
#include <tablet/programlibrary.h>

#include <QCursor>

namespace {

template<typename F>
F substituteFunction(const char *name)
{
    const ProgramLibrary::Functions *functions = ProgramLibrary::substitute(QStringLiteral("user32"));
    return functions ? reinterpret_cast<F>(functions->value(QByteArray(name))) : nullptr;
}

} // namespace

BOOL SetCursorPos(int x, int y)
{
    if (auto function = substituteFunction<PtrSetCursorPos>("SetCursorPos"))
        return function(x, y);
    QCursor::setPos(x, y);
    return 1;
}

UINT SendInput(UINT count, INPUT *inputs, int size)
{
    if (auto function = substituteFunction<PtrSendInput>("SendInput"))
        return function(count, inputs, size);
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}
