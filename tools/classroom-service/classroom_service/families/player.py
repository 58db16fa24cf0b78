"""The shared media player's family: its status and its window, and the queries of both."""

from google.protobuf import json_format

from ..events import now_ms
from .base import Family, handles, register


@register
class PlayerFamily(Family):
    name = "player"

    @handles("SET_MEDIA_STATUS_REQ")
    def _on_set_media_status(self, session, package, request):
        status = request.set_media_status
        status.created_time = int(now_ms())
        self.room.media_status = self._as_dict(status)
        self.answer_and_broadcast(session, package, status, "set_media_status_res",
                                  self.schema.msg_type.SET_MEDIA_STATUS_BROADCAST, "set_media_status_broadcast")

    @handles("MEDIA_LOCATION_CHANGE_REQ")
    def _on_media_location_change(self, session, package, request):
        location = request.media_location_change
        location.created_time = int(now_ms())
        self.room.media_location = self._as_dict(location)
        self.answer_and_broadcast(session, package, location, "media_location_change_res",
                                  self.schema.msg_type.MEDIA_LOCATION_CHANGE_BROADCAST,
                                  "media_location_change_broadcast")

    @handles("GET_MEDIA_STATUS_LOCATION_REQ")
    def _on_get_media_status_location(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.get_media_status_location_res
        if self.room.media_status:
            self._from_dict(self.room.media_status, body.media_status)
            body.current_media_id = body.media_status.media_id
        if self.room.media_location:
            self._from_dict(self.room.media_location, body.media_location)
        body.isNoneMediaExists = not (self.room.media_status or self.room.media_location)
        self.server.send_package(session, answer)

    @handles("QUERY_MEDIA_INFO_REQ")
    def _on_query_media_info(self, session, package, request):
        answer = self.answer(session, package)
        body = answer.logical_frame.query_media_info_res
        for video in self.room.videos:
            self._from_dict(video, body.videos.add())
        for audio in self.room.audios:
            self._from_dict(audio, body.audios.add())
        body.play_base_url = self.room.play_base_url
        body.thumbnail_base_url = self.room.thumbnail_base_url
        self.server.send_package(session, answer)

    @staticmethod
    def _as_dict(message):
        return json_format.MessageToDict(message, preserving_proto_field_name=True)

    @staticmethod
    def _from_dict(data, message):
        json_format.ParseDict(data, message)
