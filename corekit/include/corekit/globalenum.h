// Enumerations of the live-class state shared by every feature; plain integers on the wire and in files.
#pragma once

namespace GlobalEnum {

// The three class types and their layouts (OVNLayout, OVSLayout, OPENLayout).
enum ClassType {
    ClassTypeOVN = 1,
    ClassTypeOVS = 2,  // one teacher, up to six students on video
    ClassTypeOpen = 3, // the open class with co-streaming
};

// How the class is recorded and pushed.
enum ClassRecordingMode {
    RecordingNotChosen = 0,
    RecordingWindow = 1,      // the courseware window area
    RecordingFull = 2,        // on the second screen
    RecordingGreenScreen = 3, // the green-screen class mode
};

// The protocol's live status numbers.
enum LiveStatus {
    LiveNotBegun = 0,
    LiveBegun = 1,
    LiveOnline = 2,
    LivePaused = 3,
    LiveFinished = 4,
};

// The partner number of the room's live configuration; 1 is the only one the client serves.
enum Partner {
    PartnerNone = 0,
    PartnerRtcEngine = 1,
};

enum startType {
    enStartFromWeb = 0, // a start argument carries the web start URL
    enStartNormal = 1,
};

} // namespace GlobalEnum
