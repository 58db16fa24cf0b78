// The records of the families as JSON, for comparing what a handler built with a table's expectation.
#include "recordfields.h"

#include "fieldsjson.h"
#include "interactivefields.h"

#include <wirelink/available_award_list.h>
#include <wirelink/change_media_location.h>
#include <wirelink/change_media_status.h>
#include <wirelink/chatcontext.h>
#include <wirelink/chatrecord.h>
#include <wirelink/cometoclassreward.h>
#include <wirelink/forbidchat.h>
#include <wirelink/forbidlist.h>
#include <wirelink/getforbiddedtime.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/groupcompetitionconfiginfo.h>
#include <wirelink/hands_up_op.h>
#include <wirelink/notification_struct.h>
#include <wirelink/reward_everyone_broadcast.h>
#include <wirelink/reward_individual_broadcast.h>
#include <wirelink/reward_individual_p2p.h>
#include <wirelink/reward_num_sur.h>
#include <wirelink/reward_query_res.h>
#include <wirelink/room_forbid.h>
#include <wirelink/shieldnoticeboardcast.h>
#include <wirelink/shieldspeaklist.h>
#include <wirelink/user_list.h>
#include <wirelink/userlist_change.h>

#include <wirelink/forbid_mic.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/publicclassuserstageupinfo.h>
#include <wirelink/querymediastatusinfo.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/rtcvideomute.h>
#include <wirelink/tencentconfig.h>

#include <QJsonArray>

namespace {

using fieldsjson::each;
using fieldsjson::Fields;

// Serves two callers in own(): a chatContext that arrives as a record itself, and the entries of a
// chatRecord. An added key therefore appears in both outputs, and expectations for both have to
// follow.
QJsonObject said(const chatContext &c)
{
    // The chain works on a temporary Fields that is gone at the end of the statement, so take()
    // has to come last: it hands out the finished object. The order of the calls before it does
    // not affect the result, since QJsonObject keeps its keys sorted.
    return Fields()
        .text("nickname", c.nickname)
        .text("content", c.content)
        .text("avatar_url", c.avatar_url)
        .text("user_id", c.user_id)
        .number("user_type", c.user_type)
        .number("chat_id", c.chat_id)
        .number("time", c.time)
        .number("device_type", c.device_type)
        .take();
}

// Used twice per couple by GroupCompetitionConfigInfo in own(). The opponent in vs_group_id is
// copied from the group, not worked out from the couple it stands in, so a wrong pairing in the
// record stays visible in the JSON.
QJsonObject group(const GroupCompetitionGroup &g)
{
    return Fields()
        .number("group_id", g.group_id)
        .text("asistant_user_id", g.asistant_user_id)
        .text("asistant_user_nickname", g.asistant_user_nickname)
        .flag("is_precede", g.is_precede)
        .real("right_rate", g.right_rate)
        .number("rank", g.rank)
        .number("vs_group_id", g.vs_group_id)
        .number("group_color", g.group_color)
        .take();
}

// Gives a position as a nested object instead of two flat keys: QPoint(12, 40) becomes {"x": 12,
// "y": 40}. Only stoodOut() goes through here; change_media_location in own() spells out the same
// two keys itself, so a renamed key has to be changed in both places.
QJsonObject point(QPoint p)
{
    return Fields().number("x", p.x()).number("y", p.y()).take();
}

// Shared by window_list in two records and by RtcRoomWindowInfo when it is the record itself,
// which keeps a window's keys the same wherever it turns up.
QJsonObject seat(const RtcRoomWindowInfo &w)
{
    return Fields().text("window_id", w.window_id).text("user_id", w.user_id).take();
}

// Takes the same two ids as seat() and adds the geometry: the position is nested under its own
// key, while width and height stay flat beside it.
QJsonObject stoodOut(const RtcRoomStageOutWindowInfo &w)
{
    return Fields()
        .text("user_id", w.user_id)
        .text("window_id", w.window_id)
        .object("position", point(w.position))
        .number("width", w.width)
        .number("height", w.height)
        .take();
}

// Covers a lone RtcUserInfo as well as the entries of user_list in RtcRoomUserInfos. The flags
// here come from the user's own entry; the id lists of the room record, such as hands_up_list, are
// written separately and not reconciled with them, so a disagreement between the two can be seen.
QJsonObject rtcMember(const RtcUserInfo &u)
{
    return Fields()
        .text("user_id", u.user_id)
        .text("nickname", u.nickname)
        .text("avatar_url", u.avatar_url)
        .number("channel_user_id", u.channel_user_id)
        .number("device_type", u.device_type)
        .number("user_type", u.user_type)
        .number("seq", u.seq)
        .flag("is_hands_up", u.is_hands_up)
        .flag("is_mic_disabled", u.is_mic_disabled)
        .flag("is_video_disabled", u.is_video_disabled)
        .flag("is_authorized", u.is_authorized)
        .flag("is_offline", u.is_offline)
        .flag("is_seated", u.is_seated)
        .flag("is_stood_out", u.is_stood_out)
        .take();
}

// Turns a list of ids into a JSON array of plain strings, so {"a", "b"} becomes ["a", "b"] with no
// object around an entry.
QJsonArray ids(const QStringList &list)
{
    return each<QString>(list, [](const QString &id) { return QJsonValue(id); });
}

// A template because forbid_mic and RtcVideoMute are read through the same four member names, with
// no common base needed for them. The two results have identical keys, so only the type name set
// by the caller tells a microphone record from a video one. A type lacking one of the members
// fails to compile.
template <typename Ban>
QJsonObject ban(const Ban &b)
{
    return Fields()
        .text("user_id", b.user_id)
        .text("nickname", b.nickname)
        .flag("is_forbid", b.is_forbid)
        .number("channel_user_id", b.channel_user_id)
        .take();
}

// The video family's records; false when the record is none of them.
bool videoRecord(const Context *r, QString *type, QJsonObject *out)
{
    // The first cast that succeeds decides the type name and the fields. As dynamic_cast also
    // accepts classes derived from the one named, a class that inherits from another in this chain
    // must be tested before its base, or it would be reported under the base's name.
    if (const auto *c = dynamic_cast<const forbid_mic *>(r)) {
        *type = QStringLiteral("forbid_mic");
        *out = ban(*c);
    } else if (const auto *c = dynamic_cast<const RtcVideoMute *>(r)) {
        *type = QStringLiteral("RtcVideoMute");
        *out = ban(*c);
    } else if (const auto *c = dynamic_cast<const RtcHandsUp *>(r)) {
        *type = QStringLiteral("RtcHandsUp");
        *out = Fields().text("user_id", c->user_id).flag("is_hands_up", c->is_hands_up).take();
    } else if (const auto *c = dynamic_cast<const RtcUserInfo *>(r)) {
        *type = QStringLiteral("RtcUserInfo");
        *out = rtcMember(*c);
    } else if (const auto *c = dynamic_cast<const RtcRoomUserInfos *>(r)) {
        *type = QStringLiteral("RtcRoomUserInfos");
        *out = Fields()
                   .array("window_list", each<RtcRoomWindowInfo>(c->window_list, seat))
                   .array("stage_list", each<RtcRoomStageOutWindowInfo>(c->stage_list, stoodOut))
                   .array("user_list", each<RtcUserInfo>(c->user_list, rtcMember))
                   .array("mic_disabled_list", ids(c->mic_disabled_list))
                   .array("hands_up_list", ids(c->hands_up_list))
                   .flag("is_mic_disabled_all", c->is_mic_disabled_all)
                   .array("video_disabled_list", ids(c->video_disabled_list))
                   .array("offline_user_list", ids(c->offline_user_list))
                   .take();
    } else if (const auto *c = dynamic_cast<const RtcRoomWindowListChangeInfo *>(r)) {
        *type = QStringLiteral("RtcRoomWindowListChangeInfo");
        *out = Fields()
                   .array("window_list", each<RtcRoomWindowInfo>(c->window_list, seat))
                   .array("stage_list", each<RtcRoomStageOutWindowInfo>(c->stage_list, stoodOut))
                   .take();
    } else if (const auto *c = dynamic_cast<const RtcRoomWindowInfo *>(r)) {
        *type = QStringLiteral("RtcRoomWindowInfo");
        *out = seat(*c);
    } else if (const auto *c = dynamic_cast<const RtcRoomStageOutWindowInfo *>(r)) {
        *type = QStringLiteral("RtcRoomStageOutWindowInfo");
        *out = stoodOut(*c);
    } else if (const auto *c = dynamic_cast<const TencentConfig *>(r)) {
        *type = QStringLiteral("TencentConfig");
        *out = Fields()
                   .number("sdk_appid", c->sdk_appid)
                   .number("account_type", c->account_type)
                   .text("user_sig", c->user_sig)
                   .take();
    } else if (const auto *c = dynamic_cast<const PublicClassQueryHandsUpUserList *>(r)) {
        *type = QStringLiteral("PublicClassQueryHandsUpUserList");
        *out = Fields()
                   .array("user_list", each<HandsUpUserInfo>(c->user_list, [](const HandsUpUserInfo &u) {
                              // The user type starts at 1: shown only where it differs.
                              QJsonObject student = Fields()
                                                        .text("user_id", u.user_id)
                                                        .text("nickname", u.nickname)
                                                        .text("avatar_url", u.avatar_url)
                                                        .number("on_stage_times", u.on_stage_times)
                                                        .flag("is_marked", u.is_marked)
                                                        .flag("is_on_stage", u.is_on_stage)
                                                        .flag("is_greyed", u.is_greyed)
                                                        .take();
                              // Inserted by hand after take(), because the value left out here is
                              // 1 and not zero: a user_type of 1 adds no key, while 2 gives
                              // "user_type": 2 and 0 gives "user_type": 0. An expectation must
                              // leave the key out for type 1, or the comparison differs.
                              if (u.user_type != 1)
                                  student.insert(QStringLiteral("user_type"), qint64(u.user_type));
                              // total_num, written after this list, is read from the record and
                              // not counted from these entries, so two students beside a total_num
                              // of 40 come out just like that.
                              return student;
                          }))
                   .text("stage_id", c->stage_id)
                   .number("total_num", c->total_num)
                   .take();
    } else if (const auto *c = dynamic_cast<const QueryMediaStatusInfo *>(r)) {
        *type = QStringLiteral("QueryMediaStatusInfo");
        *out = Fields()
                   .flag("is_mic_disabled", c->is_mic_disabled)
                   .flag("is_camera_disabled", c->is_camera_disabled)
                   .take();
    } else if (const auto *c = dynamic_cast<const PublicClassUserStageUpInfo *>(r)) {
        *type = QStringLiteral("PublicClassUserStageUpInfo");
        *out = Fields()
                   .text("stage_id", c->stage_id)
                   .number("channel_user_id", c->channel_user_id)
                   .object("user", Fields()
                                       .text("user_id", c->user.user_id)
                                       .text("nickname", c->user.nickname)
                                       .text("avatar_url", c->user.avatar_url)
                                       .number("user_type", c->user.user_type)
                                       .take())
                   .take();
    } else {
        // Reached before anything was written, so type and out still hold what the caller passed
        // in and it can go on to the next family.
        return false;
    }
    // Every matching branch ends here with both type and out filled; a new branch has to set the
    // two together, as the caller uses them without a further check.
    return true;
}

// Rank and count are taken from the entry as they stand. The rank is not derived from the place in
// user_list, so a list whose order and ranks disagree shows both.
QJsonObject ranked(const query_user_info &u)
{
    return Fields()
        .text("user_id", u.user_id)
        .number("count", u.count)
        .number("rank", u.rank)
        .text("nickname", u.nickname)
        .text("avatar_url", u.avatar_url)
        .take();
}

QJsonObject award(const available_award &a)
{
    // The kind is always shown: its initial value is not zero.
    QJsonObject out = Fields()
                          .text("commodity_id", a.commodity_id)
                          .text("src_url", a.src_url)
                          .text("award_name", a.award_name)
                          .flag("has_been_sent", a.has_been_sent)
                          .take();
    // Goes straight into the finished object, past Fields, so the key is written for whatever
    // value the award holds, 0 included. Expectations for an award therefore have to name the type
    // each time.
    out.insert(QStringLiteral("type"), a.type);
    return out;
}

// The reward family's records; false when the record is none of them.
bool reward(const Context *r, QString *type, QJsonObject *out)
{
    // Same contract as videoRecord(): the first matching cast wins, and type and out are written
    // only on a match. The user_rank and user_count of reward_query_res stand beside the list and
    // are not looked up in it.
    if (const auto *c = dynamic_cast<const reward_individual_broadcast *>(r)) {
        *type = QStringLiteral("reward_individual_broadcast");
        *out = Fields()
                   .text("teacher_nickname", c->teacher_nickname)
                   .text("to_user_nickname", c->to_user_nickname)
                   .text("to_user_id", c->to_user_id)
                   .number("count", c->count)
                   .take();
    } else if (const auto *c = dynamic_cast<const reward_individual_p2p *>(r)) {
        *type = QStringLiteral("reward_individual_p2p");
        *out = Fields()
                   .text("teacher_id", c->teacher_id)
                   .text("teacher_nickname", c->teacher_nickname)
                   .text("avatar_url", c->avatar_url)
                   .number("count", c->count)
                   .take();
    } else if (const auto *c = dynamic_cast<const reward_everyone_broadcast *>(r)) {
        *type = QStringLiteral("reward_everyone_broadcast");
        *out = Fields()
                   .text("teacher_id", c->teacher_id)
                   .number("min_reward", c->min_reward)
                   .number("max_reward", c->max_reward)
                   .take();
    } else if (const auto *c = dynamic_cast<const reward_query_res *>(r)) {
        *type = QStringLiteral("reward_query_res");
        *out = Fields()
                   .number("user_rank", c->user_rank)
                   .number("user_count", c->user_count)
                   .array("user_list", each<query_user_info>(c->user_list, ranked))
                   .take();
    } else if (const auto *c = dynamic_cast<const comeToClassReward *>(r)) {
        *type = QStringLiteral("comeToClassReward");
        *out = Fields().flag("is_ontime", c->is_ontime).number("reward_count", c->reward_count).take();
    } else if (const auto *c = dynamic_cast<const reward_num_sur *>(r)) {
        *type = QStringLiteral("reward_num_sur");
        *out = Fields().number("available_reward_everyone_count", c->available_reward_everyone_count).take();
    } else if (const auto *c = dynamic_cast<const available_award_list *>(r)) {
        *type = QStringLiteral("available_award_list");
        *out = Fields().array("award_list", each<available_award>(c->award_list, award)).take();
    } else {
        // Nothing has been written at this point, which lets own() try the video family with the
        // same type pointer.
        return false;
    }
    return true;
}

// The record's own fields and its type name.
QJsonObject own(const Context *r, QString *type)
{
    // The families are asked in turn, and the first that knows the record ends the search:
    // rewards, then video, then the single records below, and the interactions last. Each family
    // gets a fresh object, so fields from one attempt cannot leak into another's result.
    QJsonObject rewardFields;
    if (reward(r, type, &rewardFields))
        return rewardFields;
    QJsonObject videoFields;
    if (videoRecord(r, type, &videoFields))
        return videoFields;
    if (const auto *c = dynamic_cast<const chatContext *>(r)) {
        *type = QStringLiteral("chatContext");
        return said(*c);
    }
    if (const auto *c = dynamic_cast<const chatRecord *>(r)) {
        *type = QStringLiteral("chatRecord");
        // The entries come from said() and hold only the chat's own fields. The keys code, msg,
        // extra and record are added by recordFields() to the outermost object alone, so a history
        // of two chats has one "record" key, not three.
        return Fields().array("records", each<chatContext>(c->records, said)).number("total_num", c->total_num).take();
    }
    if (const auto *c = dynamic_cast<const forbidChat *>(r)) {
        *type = QStringLiteral("forbidChat");
        return Fields()
            .number("operation", c->operation)
            .number("timeout", c->timeout)
            .text("user_id", c->user_id)
            .text("nickname", c->nickname)
            .text("avatar_url", c->avatar_url)
            .take();
    }
    if (const auto *c = dynamic_cast<const forbidList *>(r)) {
        *type = QStringLiteral("forbidList");
        return Fields()
            .array("items", each<forbidListItem>(c->items, [](const forbidListItem &i) {
                       // An entry carries its own operation and timeout under the same keys as a
                       // single forbidChat, plus expired, which forbidChat does not have.
                       return Fields()
                           .text("user_id", i.user_id)
                           .text("nickname", i.nickname)
                           .text("avatar_url", i.avatar_url)
                           .number("operation", i.operation)
                           .number("timeout", i.timeout)
                           .number("expired", qint64(i.expired))
                           .take();
                   }))
            .take();
    }
    if (const auto *c = dynamic_cast<const shieldspeakList *>(r)) {
        *type = QStringLiteral("shieldspeakList");
        // Does the same conversion as ids(), written out in place: the ids become an array of
        // plain strings.
        return Fields().array("user_list", each<QString>(c->user_list, [](const QString &id) { return QJsonValue(id); })).take();
    }
    if (const auto *c = dynamic_cast<const shieldNoticeBoardcast *>(r)) {
        *type = QStringLiteral("shieldNoticeBoardcast");
        return Fields().text("user_id", c->user_id).number("operate", c->operate).number("room_index", c->room_index).take();
    }
    if (const auto *c = dynamic_cast<const getforbiddedtime *>(r)) {
        *type = QStringLiteral("getforbiddedtime");
        return Fields().number("duration", qint64(c->duration)).take();
    }
    if (const auto *c = dynamic_cast<const room_forbid *>(r)) {
        *type = QStringLiteral("room_forbid");
        return Fields().flag("flag", c->flag).take();
    }
    if (const auto *c = dynamic_cast<const user_list *>(r)) {
        *type = QStringLiteral("user_list");
        // The totals and the page number are copied from the record, not computed from users, so
        // one page of a longer list keeps the totals it was given.
        return Fields()
            .number("total_num", c->total_num)
            .number("total_page", c->total_page)
            .number("current_page", c->current_page)
            .array("users", each<room_user>(c->users, [](const room_user &u) {
                       // The group numbers are widened to qint64 because QJsonValue has no
                       // unsigned constructor and a bare quint32 would be ambiguous. The wider
                       // type also keeps large values positive: 4294967295 stays as it is, where a
                       // 32-bit int would make it -1.
                       return Fields()
                           .text("user_id", u.user_id)
                           .text("nickname", u.nickname)
                           .text("avatar_url", u.avatar_url)
                           .number("user_type", u.user_type)
                           .number("device_type", u.device_type)
                           .text("live_id", u.live_id)
                           .text("app_id", u.app_id)
                           .array("groups", each<quint32>(u.groups, [](quint32 g) { return QJsonValue(qint64(g)); }))
                           .text("spare", u.spare)
                           .take();
                   }))
            .take();
    }
    if (const auto *c = dynamic_cast<const userlist_change *>(r)) {
        *type = QStringLiteral("userlist_change");
        return Fields()
            .text("user_id", c->user_id)
            .text("nickname", c->nickname)
            .text("avatar_url", c->avatar_url)
            .number("user_type", c->user_type)
            .number("device_type", c->device_type)
            .number("change_type", c->change_type)
            .take();
    }
    if (const auto *c = dynamic_cast<const notification_struct *>(r)) {
        *type = QStringLiteral("notification_struct");
        return Fields().text("notice_content", c->notice_content).text("notice_link", c->notice_link).take();
    }
    if (const auto *c = dynamic_cast<const hands_up_op *>(r)) {
        *type = QStringLiteral("hands_up_op");
        return Fields().text("window_id", c->window_id).number("operation", c->operation).take();
    }
    if (const auto *c = dynamic_cast<const grant_user_info *>(r)) {
        *type = QStringLiteral("grant_user_info");
        // The "type" key is the record's own field. It does not collide with the class name, which
        // recordFields() stores under "record"; the same holds for change_media_status.
        return Fields()
            .text("user_id", c->user_id)
            .text("nickname", c->nickname)
            .text("avatar_url", c->avatar_url)
            .number("type", c->type)
            .flag("granted", c->granted)
            .take();
    }
    if (const auto *c = dynamic_cast<const change_media_location *>(r)) {
        *type = QStringLiteral("change_media_location");
        // The point is nested like the position in stoodOut(), but built here without point(), so
        // changes to that helper do not reach this record.
        return Fields()
            .number("location_type", c->location_type)
            .number("media_type", c->media_type)
            .object("point", Fields().number("x", c->point.x()).number("y", c->point.y()).take())
            .text("media_id", c->media_id)
            .number("width", c->width)
            .number("height", c->height)
            .take();
    }
    if (const auto *c = dynamic_cast<const change_media_status *>(r)) {
        *type = QStringLiteral("change_media_status");
        return Fields()
            .number("status", c->status)
            .number("type", c->type)
            .text("src_url", c->src_url)
            .text("media_name", c->media_name)
            .text("media_id", c->media_id)
            .number("play_time", c->play_time)
            .take();
    }
    if (const auto *c = dynamic_cast<const GroupCompetitionConfigInfo *>(r)) {
        *type = QStringLiteral("GroupCompetitionConfigInfo");
        return Fields()
            .array("config", each<GroupCompetitionCouple>(c->config, [](const GroupCompetitionCouple &couple) {
                       // A couple becomes one object with both sides nested: groups 3 and 7 give
                       // group_one with "group_id": 3 and group_two with "group_id": 7. Swapping
                       // the sides changes the JSON, so an expectation must keep their order.
                       return Fields().object("group_one", group(couple.group_one)).object("group_two", group(couple.group_two)).take();
                   }))
            .text("unfinished_group_competition_id", c->unfinished_group_competition_id)
            .take();
    }
    // Asked after all the casts above, so a record matched there, GroupCompetitionConfigInfo for
    // instance, does not get this far.
    QJsonObject interaction;
    if (interactiveFields(r, type, &interaction))
        return interaction;
    *type = QStringLiteral("Context");
    // No own fields are known here, which covers a plain Context as well as a class that no test
    // above recognises. A new record class without a branch shows up as "record": "Context" with
    // just the common fields, a sign that its branch is still to be added.
    return {};
}

} // namespace

// Builds the JSON in three layers: the fields of the concrete class from own(), then the common
// Context fields, then the class name under "record". A room_forbid with flag true, code 5, msg
// "ok" and extra "x" gives {"code": 5, "extra": "x", "flag": true, "msg": "ok", "record":
// "room_forbid"}.
QJsonObject recordFields(const Context *record)
{
    // A null record gives an empty object without even a "record" key, which sets it apart from a
    // plain Context. The check has to come first: the casts in own() would merely fail on null,
    // but record->code below would dereference it.
    if (!record)
        return {};
    QString type;
    // Must run before the type name is inserted below, since own() is what fills it; every path
    // through own() sets it.
    QJsonObject out = own(record, &type);
    // Read through the Context base, so these three need no cast and are treated alike for all
    // record classes.
    const QJsonObject base = Fields().number("code", record->code).text("msg", record->msg).text("extra", record->extra).take();
    for (auto it = base.begin(); it != base.end(); ++it)
        out.insert(it.key(), it.value());
    // Inserted last, and insert() replaces an existing key, so the class name wins over a field
    // called "record". By the same rule the common fields above win over own fields named code,
    // msg or extra; a record class with such a field would need another key for it.
    out.insert(QStringLiteral("record"), type);
    return out;
}
