"""The room's state: the lesson, its members and their tokens, the live state, the stage, the
privileges and the shared media player. The protocol families (families/) answer from it and
change it; the control port reads and sets its SETTABLE fields.
"""

import datetime


def _hour_ms(offset_hours=0):
    """The start of the current local hour plus the offset, in ms since the epoch."""
    now = datetime.datetime.now().replace(minute=0, second=0, microsecond=0)
    return int((now + datetime.timedelta(hours=offset_hours)).timestamp() * 1000)


def date_text(ms):
    """A time in ms since the epoch as the course information spells it."""
    return datetime.datetime.fromtimestamp(ms / 1000.0).strftime("%Y-%m-%d %H:%M:%S")


# Where the members' pictures are until the service points them at its own (--serve-avatars).
DEFAULT_AVATAR_BASE = "https://cdn.classroom.local/avatar/"


class Member:
    def __init__(self, user_id, nickname, user_type, groups, avatar_base=DEFAULT_AVATAR_BASE):
        self.user_id = user_id
        self.nickname = nickname
        self.user_type = user_type  # 1 student, 2 assistant, 3 teacher
        self.groups = groups
        # The member's uid in the RTC room: the user id read as a decimal number (0 when it is none).
        self.channel_user_id = int(user_id) if user_id.isdigit() and int(user_id) < 2 ** 32 else 0
        self.avatar_url = "%s%s.png" % (avatar_base, user_id)
        self.room_index = 1  # the part of the room the member sits in; a join names its own

    def as_dict(self):
        return dict(vars(self))


class Room:
    """The lesson's data and its live state; the control port reads and changes it."""

    def __init__(self):
        self.avatar_base = DEFAULT_AVATAR_BASE
        self.live_id = "live-20481"
        self.app_id = "app-tavora"
        self.course_name = "Physics, grade 8: Forces and motion"
        self.begin_time = _hour_ms(1)
        self.end_time = self.begin_time + 45 * 60 * 1000
        self.live_seq = 3
        self.class_type = 1
        self.subject_type = 4
        self.provider = 1
        self.third_id = "rtc-20481"
        self.teacher_pass = "tp-7f31c2"
        self.student_pass = "sp-19ab04"
        self.live_status = 0        # 0 not started, 1 started, 2 online, 3 paused, 4 stopped
        self.ppt_board_status = 1   # 1 courseware
        self.video_source_type = 1  # 1 courseware
        self.is_forbidden = False
        self.chat_disabled = False
        self.count_down = None      # {"start_time": ms, "wait_time": s} while one runs
        self.live_page_not_start = "https://www.classroom.local/live/20481/not-started"
        self.live_page_stoped = "https://www.classroom.local/live/20481/ended"
        self.stream_items = [
            {"name": "Line A", "hls_play_url": "https://play-a.classroom.local/live/20481.m3u8",
             "rtmp_play_url": "rtmp://play-a.classroom.local/live/20481"},
            {"name": "Line B", "hls_play_url": "https://play-b.classroom.local/live/20481.m3u8",
             "rtmp_play_url": "rtmp://play-b.classroom.local/live/20481"},
        ]
        self.cdn_upload_file_host = "https://upload.classroom.local"
        self.is_assistant_stage_enabled = True
        self.reactive_frames_url = "https://courseware.classroom.local/frames/"
        self.reactive_host = "https://courseware.classroom.local"
        self.videos = [{"video_id": "v-301", "video_name": "Falling objects", "video_src_high": "v-301/high.mp4",
                        "video_src_low": "v-301/low.mp4", "img_relative_path": "v-301/thumbs/", "thumb_num": 12}]
        self.audios = [{"audio_id": "a-118", "audio_name": "Newton's laws, read aloud", "audio_src": "a-118.mp3"}]
        self.play_base_url = "https://media.classroom.local/"
        self.thumbnail_base_url = "https://media.classroom.local/thumbs/"
        self.members = {m.user_id: m for m in (
            Member("1001", "Lin Wei", 3, [1]),
            Member("1002", "Zhao Min", 2, [1]),
            Member("2001", "Chen Yu", 1, [1, 101]),
            Member("2002", "Wang Fang", 1, [1, 101]),
            Member("2003", "Li Hao", 1, [1, 102]),
            Member("2004", "Zhou Jie", 1, [1, 102]),
        )}
        self.stage = {}        # window id -> {"user_id", "x", "y"}
        self.privileges = {}   # user id -> privilege type
        self.media_status = None    # the last MediaStatus, as a dict
        self.media_location = None  # the last MediaLocation, as a dict
        self.tokens = {}       # token -> user id
        # The members the control port plays who are in the room now (the connected clients'
        # users are in it while their session is joined).
        self.present = ["1002", "2001", "2002", "2003", "2004"]

    # The fields the control port may read and set (not the members or the tokens).
    SETTABLE = ("live_id", "app_id", "course_name", "begin_time", "end_time", "live_seq", "class_type", "subject_type",
                "provider", "third_id", "teacher_pass", "student_pass", "live_status", "ppt_board_status",
                "video_source_type", "is_forbidden", "chat_disabled", "count_down", "live_page_not_start",
                "live_page_stoped", "stream_items", "cdn_upload_file_host", "is_assistant_stage_enabled",
                "reactive_frames_url", "reactive_host", "videos", "audios", "play_base_url", "thumbnail_base_url",
                "present")

    def update(self, values):
        for key, value in values.items():
            if key not in self.SETTABLE:
                raise KeyError("unknown room field %s" % key)
            setattr(self, key, value)

    def as_dict(self):
        data = {key: getattr(self, key) for key in self.SETTABLE}
        data["members"] = [m.as_dict() for m in self.members.values()]
        data["stage"] = self.stage
        data["privileges"] = self.privileges
        data["media_status"] = self.media_status
        data["media_location"] = self.media_location
        return data

    def member(self, user_id, nickname="", user_type=1):
        """The member of the id; one not in the list joins it."""
        member = self.members.get(user_id)
        if member is None:
            member = Member(user_id, nickname or user_id, user_type, [1], self.avatar_base)
            self.members[user_id] = member
        return member

    def set_avatar_base(self, base):
        """Every member's picture, and every newcomer's, is <base><user id>.png from now on."""
        self.avatar_base = base
        for member in self.members.values():
            member.avatar_url = "%s%s.png" % (base, member.user_id)


