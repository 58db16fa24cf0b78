// Tests of the class type and the class recording mode of the current room.
#pragma once

namespace corekit {

// The open class (type 3) recorded on a second screen (mode 2) of a desktop with several
// screens, and the ini switches "/recoder/enable" and "/recoder/recoder-partner" both 1. The
// switches are read once, by the first call that gets past the other tests, and kept.
bool isRecordingWithPartner();

// The class type is 3, the open class; the two names are the callers' own.
bool isOpenClass();
bool isOpenClassType();
bool isClassTypeOneOrThree();
// The recording mode is 3, the green-screen mode.
bool isGreenScreenRecordingMode(int recordingMode);
// Always true: the media players' room entry and exit always run.
bool isModuleSwitchOn();

} // namespace corekit
