// Writes the screenshot's shutter sound: two short clicks of decaying noise, as a camera's
// shutter opens and closes. Run at build time: shuttersound <file.wav>. 16-bit mono PCM.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

const int SampleRate = 22050;

void put16(std::FILE *f, std::uint16_t v)
{
    std::fputc(v & 0xff, f);
    std::fputc(v >> 8, f);
}

void put32(std::FILE *f, std::uint32_t v)
{
    put16(f, v & 0xffff);
    put16(f, v >> 16);
}

// A click at the start time: noise through a one-pole low-pass, with a fast decay.
void addClick(std::vector<double> &samples, double startSeconds, double loudness, std::mt19937 &random)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const int start = int(startSeconds * SampleRate);
    const int length = SampleRate / 25; // 40 ms
    double filtered = 0.0;
    for (int i = 0; i < length && start + i < int(samples.size()); ++i) {
        filtered += 0.45 * (noise(random) - filtered);
        samples[start + i] += loudness * filtered * std::exp(-double(i) / (SampleRate * 0.006));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shuttersound <file.wav>\n");
        return 2;
    }
    std::vector<double> samples(SampleRate * 18 / 100, 0.0); // 180 ms
    std::mt19937 random(20481);                               // the same sound on every build
    addClick(samples, 0.005, 0.9, random);
    addClick(samples, 0.095, 0.6, random);

    std::FILE *f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);             // size of the format block
    put16(f, 1);              // PCM
    put16(f, 1);              // mono
    put32(f, SampleRate);
    put32(f, SampleRate * 2); // bytes per second
    put16(f, 2);              // bytes per frame
    put16(f, 16);             // bits per sample
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (double s : samples) {
        const double clipped = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
        put16(f, std::uint16_t(std::int16_t(std::lround(clipped * 32000))));
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
