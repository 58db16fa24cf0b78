// The protocol messages that cross threads by queued signals, declared without their large headers.
#pragma once

#include <QMetaType>

namespace kodec {
class RequestMessage;
class RequestPackage;
class ResponsePackage;
class Cmd;
class Free;
// The generated enum has int as its fixed type, so it can be named here without its header.
enum MsgType : int;
} // namespace kodec

// Queued connections carry these as plain pointers whose ownership moves with the signal;
// the generated headers stay out of every file that only passes them on.
Q_DECLARE_OPAQUE_POINTER(kodec::RequestPackage *)
Q_DECLARE_OPAQUE_POINTER(kodec::ResponsePackage *)
Q_DECLARE_OPAQUE_POINTER(kodec::Cmd *)
Q_DECLARE_OPAQUE_POINTER(kodec::Free *)
Q_DECLARE_METATYPE(kodec::RequestPackage *)
Q_DECLARE_METATYPE(kodec::ResponsePackage *)
Q_DECLARE_METATYPE(kodec::Cmd *)
Q_DECLARE_METATYPE(kodec::Free *)
Q_DECLARE_METATYPE(kodec::MsgType)
