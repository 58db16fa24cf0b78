// The layer's pure rules: the settings a stream is made with, the capture rectangle on the
// display, the push address, the choice of a sound device, the mixing, the fitting of pictures
// into the encoder's size, and the sample queue.
#include "picturescaler.h"
#include "samplefifo.h"
#include "sounddevices.h"
#include "soundmixer.h"
#include "streamsettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace castcore;

// Checks the layer's functions against literal inputs with the expected results written beside
// them, mostly as tables walked by one loop. The checks are EXPECT ones, so a failing row does not
// stop the rows after it. Where a function also reports through notes or a reason, the result and
// the report are both checked. The tests share no state, but the sample queue test is one
// sequence: its pushes, takes and trim build on each other and must stay in order.
TEST(CastRules, TheRectangleIsClippedToTheDisplayAndEven)
{
    struct Case
    {
        const char *what;
        NDRect rect;
        CaptureArea expected;
    };
    // Only the sizes are made even, after the clipping; an odd corner such as 1,3 stays. From -50
    // a width of 251 reaches 201, which becomes 200. At x 1919 a single column remains, which
    // rounds down to 0 and so gives the empty area.
    const Case cases[] = {
        {"inside, even", {100, 100, 640, 360}, {100, 100, 640, 360}},
        {"odd sizes", {1, 3, 641, 361}, {1, 3, 640, 360}},
        {"past the right and bottom", {1800, 1000, 301, 200}, {1800, 1000, 120, 80}},
        {"before the left and top", {-50, -10, 251, 111}, {0, 0, 200, 100}},
        {"larger than the display", {-1, -1, 5000, 5000}, {0, 0, 1920, 1080}},
        {"outside", {2000, 0, 100, 100}, {}},
        {"one pixel left", {1919, 0, 100, 100}, {}},
        {"negative size", {10, 10, -5, 20}, {}},
    };
    for (const Case &c : cases) {
        const CaptureArea area = clipToDisplay(c.rect, 1920, 1080);
        EXPECT_TRUE(area == c.expected) << c.what << ": " << area.x << "," << area.y << " " << area.width << "x" << area.height;
    }
    EXPECT_TRUE((clipToDisplay({-5, 7, 101, 51}, 0, 0) == CaptureArea{-5, 7, 100, 50})) << "an unknown display clips nothing";
}

TEST(CastRules, UnusableParametersTakeTheirDefaultsWithANote)
{
    const CaptureArea area{0, 0, 1280, 720};
    NDParams params;
    // An odd output size is usable: it is rounded down to even without a note.
    params.outputWidth = 1281;
    params.outputHeight = 721;
    std::vector<std::string> notes;
    StreamSettings settings = streamSettings(params, area, &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(settings.video.width, 1280);
    EXPECT_EQ(settings.video.height, 720);
    EXPECT_EQ(settings.video.frameRate, 15);
    EXPECT_EQ(settings.video.bitRateKbps, 600);
    EXPECT_EQ(settings.video.keyFrameInterval, 30);
    EXPECT_EQ(settings.video.encoder, "libx264");
    EXPECT_EQ(settings.audio.sampleRate, 48000);
    EXPECT_EQ(settings.audio.channels, 2);
    EXPECT_EQ(settings.audio.bitRateKbps, 128);
    EXPECT_TRUE(settings.drawPointer);
    EXPECT_FALSE(settings.showRegion);

    // What a pusher without its ini keys sends: every number 0.
    NDParams empty;
    // The key-frame interval is given in frames, so its default of 30 is two seconds at the
    // default 15 frames a second.
    empty.outputWidth = empty.outputHeight = empty.videoBitRate = empty.frameRate = empty.keyFrameInterval = 0;
    empty.audioSampleRate = empty.audioChannels = empty.audioBitRate = 0;
    empty.videoEncoder = u"nvenc";
    // The earlier check for no notes does not end the test when it fails, so the list is emptied
    // to keep old notes out of the count below.
    notes.clear();
    settings = streamSettings(empty, area, &notes);
    // Width and height share one note. The five numbers are the video bit rate, frame rate,
    // key-frame interval, sample rate and audio bit rate.
    EXPECT_EQ(notes.size(), 8u) << "the output size, five numbers, the channels and the encoder";
    EXPECT_EQ(settings.video.width, 1280) << "the capture size";
    EXPECT_EQ(settings.video.frameRate, 15);
    EXPECT_EQ(settings.video.keyFrameInterval, 30) << "two seconds";
    EXPECT_EQ(settings.video.encoder, "libx264");
    EXPECT_EQ(settings.audio.channels, 2);

    struct Encoder
    {
        std::u16string name;
        bool known;
    };
    // The result is libx264 in every row, so only the note tells a known name from a replaced one.
    // Upper and lower case count as the same.
    for (const Encoder &e : {Encoder{u"x264", true}, Encoder{u"X264", true}, Encoder{u"libx264", true}, Encoder{u"", false},
                             Encoder{u"h265", false}}) {
        notes.clear();
        EXPECT_EQ(encoderFor(e.name, &notes), "libx264");
        EXPECT_EQ(notes.empty(), e.known);
    }

    // The odd last column and row are dropped from the captured area and from the output size
    // alike, so the picture is not scaled.
    const StreamSettings display = displaySettings(1921, 1081);
    EXPECT_TRUE((display.area == CaptureArea{0, 0, 1920, 1080}));
    EXPECT_EQ(display.video.width, 1920);
    EXPECT_EQ(display.video.height, 1080);
}

TEST(CastRules, ThePushAddressIsAnRtmpAddressAndTheStreamName)
{
    struct Case
    {
        const char *url;
        const char *name;
        const char *expected; // empty: refused
    };
    // A slash at the end of the address is not doubled, and the scheme matches in either case but
    // is kept as written. An address without a host or an empty stream name is refused.
    const Case cases[] = {
        {"rtmp://127.0.0.1:1935/halvex", "live-1", "rtmp://127.0.0.1:1935/halvex/live-1"},
        {"rtmp://host/halvex/", "a", "rtmp://host/halvex/a"},
        {"RTMPS://host/app", "a", "RTMPS://host/app/a"},
        {"http://host/app", "a", ""},
        {"file:///etc/passwd", "a", ""},
        {"/tmp/out.flv", "a", ""},
        {"rtmp://", "a", ""},
        {"rtmp://host/app", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        std::string reason;
        EXPECT_EQ(streamAddress(c.url, c.name, &reason), c.expected) << c.url;
        // The reason must be empty exactly when an address is expected, so a refusal without a
        // reason fails too.
        EXPECT_EQ(reason.empty(), *c.expected != 0) << c.url;
    }
    // The query may carry a credential, so it is cut off before the address reaches a log.
    EXPECT_EQ(addressForLog("rtmp://host/app/name?token=secret"), "rtmp://host/app/name");
}

TEST(CastRules, ADeviceIsChosenByIdOrByItsDescriptionElseItsName)
{
    // The first member is the server's name for the device, the second its description.
    const std::vector<SoundDevice> devices = {
        {"alsa_input.usb-mic", "USB Microphone"},
        {"test_mic", "Test Microphone"},
        {"Desk", "Desk Microphone"},
    };
    struct Case
    {
        DeviceChoice choice;
        const char *expected;
    };
    // A text that matches no device comes back unchanged, as "unplugged" does, and is not turned
    // into the default device.
    const Case cases[] = {
        {{"test_mic", true}, "test_mic"},
        {{"USB Microphone", true}, "USB Microphone"},  // by id the text is the name, as given
        {{"USB Microphone", false}, "alsa_input.usb-mic"},
        {{"test_mic", false}, "test_mic"},             // no description: the name
        {{"Desk Microphone", false}, "Desk"},
        {{"unplugged", false}, "unplugged"},
        {{"", false}, ""},                             // the default device
        {{"", true}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveDevice(devices, c.choice), c.expected) << c.choice.text << (c.choice.byId ? " by id" : " by name");
    EXPECT_EQ(monitorOf("class_speaker"), "class_speaker.monitor");
    // With no speaker chosen, the result is PulseAudio's own name for the monitor of the default
    // sink.
    EXPECT_EQ(monitorOf(""), "@DEFAULT_MONITOR@");
}

TEST(CastRules, TheMicrophoneIsScaledAndMixedWithTheSpeakerClipped)
{
    const std::int16_t mic[] = {1000, -1000, 20000, -20000, 0, 32767};
    const std::int16_t speaker[] = {10, 10, 20000, -20000, -5, 0};
    struct Case
    {
        float gain;
        std::vector<std::int16_t> expected;
    };
    // The gain applies to the microphone only. At gain 1, 20000 + 20000 = 40000 is held at 32767
    // instead of wrapping round to a negative sample. At 0.5, 32767 becomes 16383.5 and is rounded
    // to 16384, not cut to 16383.
    const Case cases[] = {
        {1, {1010, -990, 32767, -32768, -5, 32767}},
        {2, {2010, -1990, 32767, -32768, -5, 32767}},
        {0, {10, 10, 20000, -20000, -5, 0}}, // muted: the speaker alone
        {0.5f, {510, -490, 30000, -30000, -5, 16384}},
    };
    for (const Case &c : cases) {
        std::vector<std::int16_t> out(6);
        mixSamples(mic, c.gain, speaker, out.data(), 6);
        EXPECT_EQ(out, c.expected) << "gain " << c.gain;
    }
}

TEST(CastRules, PicturesOfOtherProportionsAreFittedWhole)
{
    struct Case
    {
        int width, height, outWidth, outHeight;
        CaptureArea expected;
    };
    // 640x480 at height 720 is 960 wide, which leaves (1280 - 960) / 2 = 160 on each side.
    // 333x1000 at height 360 would be 119.88 wide; that goes down to the even 118, and its corner
    // from 261 to 260. 1924x1080 is about 0.2 % off, so it fills the output without bars.
    const Case cases[] = {
        {1920, 1080, 1280, 720, {0, 0, 1280, 720}},
        {1924, 1080, 1280, 720, {0, 0, 1280, 720}},    // within 1 %
        {640, 480, 1280, 720, {160, 0, 960, 720}},     // narrower: bars left and right
        {1920, 600, 1280, 720, {0, 160, 1280, 400}},   // wider: bars above and below
        {333, 1000, 640, 360, {260, 0, 118, 360}},     // even corners and sizes
    };
    for (const Case &c : cases) {
        const CaptureArea area = fitInto(c.width, c.height, c.outWidth, c.outHeight);
        EXPECT_TRUE(area == c.expected) << c.width << "x" << c.height << " into " << c.outWidth << "x" << c.outHeight << ": "
                                        << area.x << "," << area.y << " " << area.width << "x" << area.height;
    }
}

TEST(CastRules, TheSampleQueueKeepsTheNewestFrames)
{
    // Sizes are in frames, and a frame is two samples here, so three frames are six numbers.
    SampleFifo fifo(4);
    const std::int16_t first[] = {1, 1, 2, 2, 3, 3};
    const std::int16_t second[] = {4, 4, 5, 5, 6, 6};
    fifo.push(first, 3);
    fifo.push(second, 3);
    EXPECT_EQ(fifo.frames(), 4) << "at most four: the oldest went";
    // Room for the six frames asked for below, though only four are queued; take returns how many
    // it delivered.
    std::int16_t out[12] = {};
    EXPECT_EQ(fifo.take(out, 6), 4);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 8), (std::vector<std::int16_t>{3, 3, 4, 4, 5, 5, 6, 6}));
    fifo.push(first, 3);
    // Trimming drops from the old end as well: of the frames 1, 2 and 3 only the last remains.
    fifo.trim(1);
    EXPECT_EQ(fifo.take(out, 6), 1);
    EXPECT_EQ(out[0], 3);
}
