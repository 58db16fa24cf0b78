// The module ids under which features hand their views to the main window; the layouts place by them.
#pragma once

namespace ModuleId {

// A plain int on the wire of "add_moduleview": a feature may use an id not listed here, which
// the window keeps and shows where the view stands. 13, 27 and 30 are not used.
enum : int {
    ClassTitle = 1,
    Courseware = 2,
    DrawingToolBar = 3,
    BoardSwitch = 4,          // whiteboard / courseware
    PageBar = 5,
    GoToPageBar = 6,
    RaiseHands = 7,
    TeacherCamera = 8,        // open class: a window of its own
    CoStreamingStudent = 9,   // open class
    VideoStrip = 10,          // class type 2
    Chat = 11,
    UserIcon = 12,
    WindowButtons = 14,       // inserted by the main window itself
    PersonalPanel = 15,       // landing screen
    SchedulePage = 16,        // landing screen
    ClassBegin = 17,
    RecordingTime = 18,
    FrameFirst = 19,          // 19 to 26: the recording frame's pieces, horizontal on odd ids
    FrameLast = 26,
    VideoTab = 28,
    PageThumbnails = 29,
    SecondCameraSwitcher = 31,
    SecondCameraView = 32,
    CoursewareRefresh = 33,
    Questionnaire = 34,
    UndoRedo = 35,
    ScreenShotButton = 36,
    ScreenShotResult = 37,
    TeacherMicLevel = 38,
    PublishQuestion = 39,
    InteractiveQuestionIndex = 40,
    ThumbnailToggle = 41,
};

inline bool isFramePiece(int id)
{
    return id >= FrameFirst && id <= FrameLast;
}

} // namespace ModuleId
