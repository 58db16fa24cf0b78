// Frames per second through the frame codec (encode+compress, decompress+decode) beside raw libdeflate
// on the same bytes, for packages of 100 bytes and of 10 KiB; and the socket worker's whole receive
// path (cut, inflate, parse, its report, dispatch) beside raw gunzip + parse.
#include <benchmark/benchmark.h>

#include "framecodec.h"
#include "framereader.h"
#include "socketworker.h"

#include "benchsupport.h"

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <libdeflate.h>

#include <QByteArray>

#include <random>
#include <string>
#include <vector>

namespace {

// Chat-like text: words from a small vocabulary, compressible as real messages are.
std::string text(size_t size)
{
    static const char *const words[] = {"teacher", "student", "page", "answer", "class", "board",
                                        "vote",    "hello",   "ok",   "next",   "room",  "question"};
    std::mt19937 random(42);
    std::string out;
    while (out.size() < size) {
        out += words[random() % (sizeof words / sizeof *words)];
        out += ' ';
    }
    out.resize(size);
    return out;
}

// A request package that serializes to exactly `size` bytes (chat text as its body).
kodec::RequestPackage request(size_t size)
{
    kodec::RequestPackage package;
    package.mutable_head_frame()->set_msg_type(kodec::CHAT_REQ);
    package.mutable_head_frame()->set_msg_no("{6d1f2c3a-8b4e-4c5d-9e0f-1a2b3c4d5e6f}");
    package.mutable_head_frame()->set_msg_from_user_id("teacher-1");
    package.mutable_head_frame()->set_version(1);
    size_t body = 0;
    do {
        package.set_logical_frame(text(body++));
    } while (package.ByteSizeLong() < size);
    return package;
}

// A response package of about `size` bytes (a chat broadcast).
kodec::ResponsePackage response(size_t size)
{
    kodec::ResponsePackage package;
    package.mutable_head_frame()->set_msg_type(kodec::CHAT_BROADCAST);
    package.mutable_head_frame()->set_msg_no("{6d1f2c3a-8b4e-4c5d-9e0f-1a2b3c4d5e6f}");
    auto *chat = package.mutable_logical_frame()->mutable_chat_broadcast();
    chat->set_user_id("student-7");
    chat->set_nickname("Student Seven");
    size_t body = 0;
    do {
        chat->set_content(text(body++));
    } while (package.ByteSizeLong() < size);
    return package;
}

// The package of about `size` bytes, serialized, and its gzip member as the server sends it.
struct Received
{
    std::string serialized;
    QByteArray member;
};

Received received(size_t size)
{
    Received r{response(size).SerializeAsString(), {}};
    FrameCodec().compress(r.serialized.data(), r.serialized.size(), &r.member);
    return r;
}

void BM_CodecEncodeCompress(benchmark::State &state)
{
    const kodec::RequestPackage package = request(size_t(state.range(0)));
    FrameCodec codec;
    QByteArray frame;
    for (auto _ : state) {
        codec.packageFrame(package, &frame); // serialize, gzip, frame
        benchmark::DoNotOptimize(frame.constData());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(package.ByteSizeLong()));
    state.counters["ratio"] = double(frame.size()) / double(package.ByteSizeLong());
}

void BM_RawGzipCompress(benchmark::State &state)
{
    const std::string serialized = request(size_t(state.range(0))).SerializeAsString();
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(FrameCodec::kCompressionLevel);
    std::vector<char> out(libdeflate_gzip_compress_bound(compressor, serialized.size()));
    size_t written = 0;
    for (auto _ : state) {
        written = libdeflate_gzip_compress(compressor, serialized.data(), serialized.size(), out.data(), out.size());
        benchmark::DoNotOptimize(written);
    }
    libdeflate_free_compressor(compressor);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(serialized.size()));
}

void BM_CodecDecompressDecode(benchmark::State &state)
{
    const auto [serialized, member] = received(size_t(state.range(0)));
    FrameCodec codec;
    const QByteArray stream = FrameCodec::frame(FrameCodec::headerByte(FrameCodec::KindPackage, true), member);
    FrameReader reader;
    for (auto _ : state) {
        reader.append(stream); // cut, inflate, parse, hand over and delete as the receiver does
        FrameReader::Frame frame;
        while (reader.next(&frame) == FrameReader::Status::Ready) {
            FrameCodec::Decoded decoded = codec.decode(frame.header0, frame.body(), frame.bodySize());
            benchmark::DoNotOptimize(decoded.package.get());
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(serialized.size()));
}

void BM_RawGzipDecompress(benchmark::State &state)
{
    const auto [serialized, member] = received(size_t(state.range(0)));
    libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
    std::vector<char> out(serialized.size());
    for (auto _ : state) {
        const libdeflate_result result = libdeflate_gzip_decompress(decompressor, member.constData(), size_t(member.size()),
                                                                    out.data(), out.size(), nullptr);
        benchmark::DoNotOptimize(result);
    }
    libdeflate_free_decompressor(decompressor);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(serialized.size()));
}

// The baseline of the receive path: inflate the member and parse a fresh package from it.
void BM_RawGunzipParse(benchmark::State &state)
{
    const auto [serialized, member] = received(size_t(state.range(0)));
    libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
    std::vector<char> out(serialized.size());
    for (auto _ : state) {
        libdeflate_gzip_decompress(decompressor, member.constData(), size_t(member.size()), out.data(), out.size(),
                                   nullptr);
        kodec::ResponsePackage package;
        benchmark::DoNotOptimize(package.ParseFromArray(out.data(), int(out.size())));
    }
    libdeflate_free_decompressor(decompressor);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(serialized.size()));
}

// The socket worker as its socket feeds it: the frame is cut from the stream, inflated and
// parsed, its report is handed to the report writer, and the package is emitted to a
// receiver that owns and deletes it.
void BM_ReceivePackage(benchmark::State &state)
{
    const auto [serialized, member] = received(size_t(state.range(0)));
    const QByteArray stream = FrameCodec::frame(FrameCodec::headerByte(FrameCodec::KindPackage, true), member);
    SocketWorker worker;
    QObject::connect(&worker, &SocketWorker::getMessage,
                     [](kodec::ResponsePackage *package, const QByteArray &) { delete package; });
    benchsupport::timedReports(state, [&] { worker.receive(stream); });
    state.SetBytesProcessed(state.iterations() * int64_t(serialized.size()));
}

} // namespace

BENCHMARK(BM_CodecEncodeCompress)->Arg(100)->Arg(10 * 1024);
BENCHMARK(BM_RawGzipCompress)->Arg(100)->Arg(10 * 1024);
BENCHMARK(BM_CodecDecompressDecode)->Arg(100)->Arg(10 * 1024);
BENCHMARK(BM_RawGzipDecompress)->Arg(100)->Arg(10 * 1024);
BENCHMARK(BM_ReceivePackage)->Arg(100)->Arg(10 * 1024);
BENCHMARK(BM_RawGunzipParse)->Arg(100)->Arg(10 * 1024);

int main(int argc, char **argv)
{
    return benchsupport::run(argc, argv);
}
