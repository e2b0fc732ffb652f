/*
 * Turns WAV bytes, WAV files and raw samples into clips and checks what is accepted and what is
 * refused. Most inputs are built in memory by the WavBytes helper and then damaged at fixed
 * offsets of the header. Parsing and loading give a result with either a clip or an error text,
 * while FromSamples answers with null for a shape it cannot use.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "tests/platform/audio/TestClips.h"
#include "tests/support/ScopedDataFolder.h"

namespace audio {
namespace {

using testclips::AsBytes;
using testclips::WavBytes;
using testclips::WavShape;

TEST(AudioClipTest, ReadsMonoAndStereoPcm) {
    // Six samples divide evenly into both layouts: 6 mono frames or 3 stereo frames. The values
    // include both ends of the 16-bit range, so a conversion that clips or changes sign would
    // show.
    const std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
    struct Case {
        std::uint16_t channels;
        std::uint32_t rate;
        std::size_t frames;
    };
    const Case cases[] = {{1, 48000, 6}, {2, 44100, 3}};
    for (const Case& c : cases) {
        // The shape lists the format tag, the channels, the sample rate and the bits per sample;
        // tag 1 is PCM.
        const std::string bytes = WavBytes(samples, {1, c.channels, c.rate, 16});
        const ClipResult result = AudioClip::ParseWav(AsBytes(bytes), "test.wav");
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.clip->channels(), c.channels);
        EXPECT_EQ(result.clip->sampleRate(), static_cast<int>(c.rate));
        EXPECT_EQ(result.clip->frames(), c.frames);
        EXPECT_EQ(
            std::vector<std::int16_t>(result.clip->samples().begin(), result.clip->samples().end()),
            samples);
        EXPECT_FLOAT_EQ(result.clip->length(),
                        static_cast<float>(c.frames) / static_cast<float>(c.rate));
    }
}

TEST(AudioClipTest, SkipsUnknownChunksAndTheirPadding) {
    const std::vector<std::int16_t> samples{1, 2, 3, 4};
    std::string bytes = WavBytes(samples);
    // An odd-sized "LIST" chunk (padded to even) between the format and the data chunk.
    std::string list = "LIST";
    // The size field holds 3, without the pad byte. A reader that moved on by 3 would land on the
    // padding and misread the next chunk header.
    testclips::PutU32(list, 3);
    list += "abc";
    list.push_back('\0');
    // Byte 36 is the end of the format chunk: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format fields. The 12 inserted bytes are not added to the RIFF size at byte 4.
    bytes.insert(36, list);
    const ClipResult result = AudioClip::ParseWav(AsBytes(bytes), "padded.wav");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.clip->frames(), 4u);
}

// One damaged input. The bytes are made by a function, so each case starts from a fresh, valid
// file and changes one thing about it.
struct BrokenCase {
    const char* label;
    std::function<std::string()> bytes;
    const char* reason;  // a fragment of the error
};

TEST(AudioClipTest, RefusesWhatItCannotPlayAndSaysWhy) {
    const std::vector<std::int16_t> samples{1, 2, 3, 4};
    // The edits rely on the fixed layout of WavBytes: the WAVE tag at byte 8, the format chunk's
    // size at 16, the block align at 32 and the samples from 44. Cutting at 48 leaves 4 of the 8
    // sample bytes that the data header announces. A block align of 3 contradicts 16-bit mono,
    // which needs 2, and a format size of 14 is below the 16 bytes required. Replacement strings
    // are given a length because they contain zero bytes.
    const BrokenCase cases[] = {
        {"empty file", [] { return std::string(); }, "not a RIFF/WAVE file"},
        {"not RIFF", [&] { return "RIFX" + WavBytes(samples).substr(4); }, "not a RIFF/WAVE"},
        {"not WAVE", [&] { return WavBytes(samples).replace(8, 4, "AVI "); }, "not a RIFF/WAVE"},
        {"8-bit",
         [&] {
             return WavBytes(samples, {1, 1, 48000, 8});
         },
         "8 bits per sample"},
        {"24-bit",
         [&] {
             return WavBytes(samples, {1, 1, 48000, 24});
         },
         "24 bits"},
        {"float samples",
         [&] {
             return WavBytes(samples, {3, 1, 48000, 16});
         },
         "not PCM"},
        {"three channels",
         [&] {
             return WavBytes(samples, {1, 3, 48000, 16});
         },
         "3 channels"},
        {"no sample rate",
         [&] {
             return WavBytes(samples, {1, 1, 0, 16});
         },
         "sample rate 0"},
        {"wrong block align",
         [&] { return WavBytes(samples).replace(32, 2, std::string("\x03\x00", 2)); },
         "block align"},
        {"truncated data", [&] { return WavBytes(samples).substr(0, 48); }, "runs past the end"},
        {"short format chunk",
         [&] { return WavBytes(samples).replace(16, 4, std::string("\x0e\x00\x00\x00", 4)); },
         "too short"},
        {"data before format",
         [&] {
             const std::string wav = WavBytes(samples);
             // Keeps the 12-byte RIFF header, then puts the data chunk (from byte 36 on) ahead of
             // the 24-byte format chunk.
             return wav.substr(0, 12) + wav.substr(36) + wav.substr(12, 24);
         },
         "before the format"},
        {"no data chunk", [&] { return WavBytes(samples).substr(0, 36); }, "no data chunk"},
        {"empty data", [&] { return WavBytes(std::vector<std::int16_t>{}); }, "no whole sample"},
        {"half a stereo frame",
         [&] {
             // Three samples over two channels make one and a half frames; the clip is refused,
             // not rounded down to one frame.
             return WavBytes(std::vector<std::int16_t>{1, 2, 3}, {1, 2, 48000, 16});
         },
         "no whole sample"},
    };
    for (const BrokenCase& c : cases) {
        const std::string bytes = c.bytes();
        const ClipResult result = AudioClip::ParseWav(AsBytes(bytes), "broken.wav");
        EXPECT_FALSE(result.ok()) << c.label;
        // The error carries the name passed to ParseWav, so a log line tells which file was at
        // fault.
        EXPECT_NE(result.error.find("broken.wav: "), std::string::npos) << c.label;
        EXPECT_NE(result.error.find(c.reason), std::string::npos)
            << c.label << ": " << result.error;
    }
}

TEST(AudioClipTest, LoadsFilesAndNamesClipsByTheirStem) {
    testsupport::ScopedDataFolder folder;
    testclips::WriteClip(folder.Path(), "characterJump", testclips::Tone(440.0, 0.1));
    const ClipResult loaded = AudioClip::LoadWav(folder.Path() / "characterJump.wav");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.clip->name(), "characterJump");
    EXPECT_NEAR(loaded.clip->length(), 0.1f, 1e-4f);

    // A missing file is reported through the same result type as a damaged one, with no exception
    // to catch.
    const ClipResult missing = AudioClip::LoadWav(folder.Path() / "nothing.wav");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("cannot be opened"), std::string::npos);
}

TEST(AudioClipTest, ClipsMadeInCodeMustHaveAShape) {
    // Two samples on two channels make one whole frame. The refused calls below each break one
    // rule: samples that do not divide by the channels, a rate of zero, three channels even though
    // the samples would divide evenly, and no samples at all.
    EXPECT_NE(AudioClip::FromSamples("a", 48000, 2, {1, 2}), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("a", 48000, 2, {1, 2, 3}), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("a", 0, 1, {1}), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("a", 48000, 3, {1, 2, 3}), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("a", 48000, 1, {}), nullptr);
}

}  // namespace
}  // namespace audio
