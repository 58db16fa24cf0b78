"""The HTTPS side's control commands (see control.py for the line protocol):

  https_status                            port, settings, accounts, the replies queued per path
  https_set    wait_time                  seconds the course synchronisation asks the client to wait
  https_force  path, then what the next reply of that path is (queued: one reply each call):
                 error_code, info [, cd_secs]   {"success": false, "errorCode", "info"} (+ "data"."cdSecs");
                                                error_code keeps its JSON type (90 or "90")
                 code, msg                      {"code", "msg"} (the service domain's refusals)
                 json                           this JSON body
                 body                           this text as it is (not JSON)
                 no_data                        the usual answer without its "data"
                 status                         this HTTP status (with any of the above)
                 delay_ms                       answer this much later (past a client's time-out)
  sms_code     mobile                     the SMS code sent last to the phone ("code", "count")
  set_lessons  uid, lessons               the schedule page's lessons of that person: [{"live_id",
                                          "course_name", "begin_time" (ms), "prepare" (bool)}], each
                                          lesson's room made when new; no "lessons": the room's
                                          lesson again
  set_person   uid, then realName, avatar   changes a person of the accounts
  quality_posts  [kind, since]            what the class statistics ("statistics") and the open
                                          class's network log ("network_log") received, from index
                                          since on: each post's fields in order, sign_ok, error, the
                                          statistics' samples ("content"), at_ms; both kinds without kind
  https_reset                             forgets the queued replies, keys, codes, tickets, errors and
                                          the quality posts
"""


class HttpsControl:
    def __init__(self, side):
        self.side = side

    def cmd_https_status(self, request):
        side = self.side
        return {"https_port": side.port, "settings": side.settings.as_dict(),
                "accounts": [a.as_dict() for a in side.accounts.accounts.values()],
                "forced": side.forced}

    def cmd_https_set(self, request):
        self.side.settings.update({k: v for k, v in request.items() if k != "cmd"})
        return {"settings": self.side.settings.as_dict()}

    def cmd_https_force(self, request):
        return self.side.force(request)

    def cmd_sms_code(self, request):
        sent = self.side.accounts.sms.get(request["mobile"])
        if not sent:
            raise LookupError("no code was sent to %s" % request["mobile"])
        return {"code": sent["code"], "count": sent["count"]}

    def cmd_set_lessons(self, request):
        uid = str(request["uid"])
        if "lessons" in request:
            lessons = []
            for lesson in request["lessons"]:
                lessons.append({"live_id": str(lesson["live_id"]), "course_name": str(lesson.get("course_name", "")),
                                "begin_time": int(lesson.get("begin_time", 0)),
                                "prepare": bool(lesson.get("prepare", False))})
                # The lesson's room, with the served addresses every room gets.
                self.side.lessons.classroom(lessons[-1]["live_id"])
            self.side.pages.lessons[uid] = lessons
        else:
            self.side.pages.lessons.pop(uid, None)
        return {"lessons": self.side.pages.lessons_of(uid)}

    def cmd_set_person(self, request):
        uid = str(request["uid"])
        for account in self.side.accounts.accounts.values():
            for person in account.persons:
                if str(person["uid"]) == uid:
                    for key in ("realName", "avatar"):
                        if key in request:
                            person[key] = str(request[key])
                    return {"person": person}
        raise LookupError("no person %s" % uid)

    def cmd_quality_posts(self, request):
        since = int(request.get("since", 0))
        kinds = [request["kind"]] if "kind" in request else list(self.side.quality_posts)
        return {kind: self.side.quality_posts[kind][since:] for kind in kinds}

    def cmd_https_reset(self, request):
        side = self.side
        for posts in side.quality_posts.values():
            posts.clear()
        side.forced.clear()
        side.synchronised.clear()
        accounts = side.accounts
        for table in (accounts.pwdkeys, accounts.sms, accounts.tickets, accounts.password_errors):
            table.clear()
        return {}
