// A page's element list of 1000 strokes of 100 points: decoding its answer into a PenList, and the list's deep copy.
#include <benchmark/benchmark.h>

#include "answerchain.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/penlist.h>

#include <QtGlobal>

#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kStrokes = 1000;
constexpr int kPoints = 100;

// A page list's answer writes its step as a debug line; thousands of them would measure the terminal.
const bool kQuiet = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return true;
}();

// The bytes of a GET_PENCIL_LIST_RES as the socket worker hands them on: pencil strokes with
// pressure and time at every point, as a drawing surface samples them.
std::string pageListBytes()
{
    std::mt19937 random(7);
    kodec::ResponsePackage package;
    package.mutable_head_frame()->set_msg_type(kodec::GET_PENCIL_LIST_RES);
    kodec::ResponseMessage_GetPencilList *list = package.mutable_logical_frame()->mutable_get_pencil_list();
    list->set_current_step(2);
    for (int s = 0; s < kStrokes; ++s) {
        kodec::Pencil *pencil = list->add_pencils();
        pencil->set_pencil_id(quint32(s + 1));
        pencil->set_ppt_id("ppt-501");
        pencil->set_page_num(3);
        pencil->set_type(3);
        pencil->set_color(std::string("\xff\x20\x20\xff", 4));
        pencil->set_width(1280);
        pencil->set_height(720);
        kodec::Pencil_ShapePencil *shape = pencil->mutable_shape_pencil();
        shape->set_line_width(3);
        shape->set_is_use_tablet(true);
        int x = int(random() % 1280), y = int(random() % 720);
        for (int p = 0; p < kPoints; ++p) {
            kodec::Point *point = shape->add_points();
            x += int(random() % 7) - 3;
            y += int(random() % 7) - 3;
            point->set_x(x);
            point->set_y(y);
            point->set_width(1.5f + float(random() % 100) / 100.0f);
            point->set_time(100000u + quint64(s * kPoints + p) * 8u);
        }
    }
    return package.SerializeAsString();
}

std::unique_ptr<PenList> decode(const std::string &bytes)
{
    kodec::ResponsePackage package;
    package.ParseFromString(bytes);
    QStringList keys;
    QList<QVariant> values;
    Context *record = nullptr;
    answerchain::handler(answerchain::PPt)(package, keys, values, record);
    return std::unique_ptr<PenList>(static_cast<PenList *>(record));
}

void BM_DecodePageList(benchmark::State &state)
{
    const std::string bytes = pageListBytes();
    for (auto _ : state) {
        std::unique_ptr<PenList> list = decode(bytes);
        benchmark::DoNotOptimize(list.get());
        if (list->pens.size() != kStrokes)
            state.SkipWithError("not every stroke was decoded");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["strokes"] = kStrokes;
}
BENCHMARK(BM_DecodePageList)->Unit(benchmark::kMillisecond);

void BM_CopyPenList(benchmark::State &state)
{
    const std::unique_ptr<PenList> source = decode(pageListBytes());
    for (auto _ : state) {
        PenList copy(*source);
        benchmark::DoNotOptimize(copy.pens.data());
    }
    state.counters["strokes"] = kStrokes;
}
BENCHMARK(BM_CopyPenList)->Unit(benchmark::kMillisecond);

} // namespace
