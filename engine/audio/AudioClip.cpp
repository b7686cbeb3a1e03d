/*
 * Works out a sound's rate, channels and length without decoding it, or wraps generated samples in
 * a WAV image in memory. LoadFile reads the file, picks a parser by its first bytes and keeps only
 * the facts and the path, while FromSamples keeps the bytes. The parsers work on raw offsets, so
 * sizes are checked before fields are read. Both refuse a rate below 1, which LoadFile relies on
 * when it divides by it.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioInternal.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <cstring>

namespace tv {
namespace {

// Little-endian whatever the host's order: 44 AC 00 00 gives 44100. The top byte is widened first,
// since 128 or more shifted by 24 does not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct ClipFacts {
    int frequency = 0;
    int channels = 0;
    double frames = 0;
};

// RIFF/WAVE: the "fmt " chunk and the size of "data". Sizes are not trusted past the file's end.
bool ParseWav(const uint8_t* d, size_t n, ClipFacts& out, std::string& why) {
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    size_t pos = 12;
    int blockAlign = 0;
    bool haveFmt = false, haveData = false;
    uint64_t dataBytes = 0;
    // Goes on while a full 8-byte chunk header is left. Chunks of other kinds are stepped over by
    // their size, and if one of the two wanted kinds repeats, the last one counts.
    while (pos + 8 <= n) {
        const uint8_t* c = d + pos;
        const uint64_t size = U32(c + 4);
        const size_t body = pos + 8;
        const uint64_t avail = n - body;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                why = "short fmt chunk";
                return false;
            }
            const uint16_t format = U16(d + body);
            out.channels = U16(d + body + 2);
            out.frequency = static_cast<int>(U32(d + body + 4));
            blockAlign = U16(d + body + 12);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                why = "unsupported WAV encoding " + std::to_string(format);
                return false;
            }
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            // A size beyond the end of the file is cut to the bytes present, so the length matches
            // what is really there.
            dataBytes = std::min<uint64_t>(size, avail);
            haveData = true;
        }
        // Chunks are padded to an even length, so a size of 5 advances by 6. The 64-bit sum keeps
        // a huge size from wrapping round and sending the scan backwards.
        const uint64_t next = body + size + (size & 1);
        if (next > n) break;
        pos = static_cast<size_t>(next);
    }
    if (!haveFmt || !haveData) {
        why = haveFmt ? "no data chunk" : "no fmt chunk";
        return false;
    }
    // A rate too large for an int has become negative by now and fails the lower bound. blockAlign
    // is the divisor below, so 0 must not pass.
    if (out.channels < 1 || out.channels > 8 || out.frequency < 1 || out.frequency > 384000 || blockAlign < 1) {
        why = "bad WAV format values";
        return false;
    }
    // Counts whole frames only: 10 bytes at 4 per frame make 2.
    out.frames = static_cast<double>(dataBytes / static_cast<uint64_t>(blockAlign));
    return true;
}

// Ogg Vorbis: rate and channels from the identification header, length from the granule
// position of the last page of the stream.
bool ParseOgg(const uint8_t* d, size_t n, ClipFacts& out, std::string& why) {
    if (n < 28 || std::memcmp(d, "OggS", 4) != 0) {
        why = "not an Ogg file";
        return false;
    }
    const uint32_t serial = U32(d + 14);
    const size_t segs = d[26];
    // The segment table, one byte per segment, follows the 27 fixed header bytes; the first packet
    // starts behind it.
    const size_t packet = 27 + segs;
    if (packet + 16 > n || d[packet] != 1 || std::memcmp(d + packet + 1, "vorbis", 6) != 0) {
        why = "not an Ogg Vorbis stream";
        return false;
    }
    out.channels = d[packet + 11];
    out.frequency = static_cast<int>(U32(d + packet + 12));
    if (out.channels < 1 || out.channels > 8 || out.frequency < 1 || out.frequency > 384000) {
        why = "bad Vorbis header values";
        return false;
    }
    // Searches backwards, so the first match is the stream's last page with a usable position.
    // Starting 27 bytes before the end keeps the header reads inside the buffer, and n is at least
    // 28, so p starts at 1 or more. Comparing the serial skips pages of other streams in the same
    // file.
    for (size_t p = n - 27; p > 0; --p) {
        if (d[p] != 'O' || std::memcmp(d + p, "OggS", 4) != 0 || U32(d + p + 14) != serial) continue;
        int64_t granule = 0;
        std::memcpy(&granule, d + p + 6, 8); // little-endian on every target we build for
        if (granule < 0) continue;           // -1: no packet ends on this page
        // The granule position of Vorbis counts sample frames: 88200 at 44100 Hz comes out as 2
        // seconds.
        out.frames = static_cast<double>(granule);
        return true;
    }
    // With no such page the clip is still accepted, with length 0.
    out.frames = 0;
    return true;
}

} // namespace

AudioClip::~AudioClip() { audio_detail::ForgetClip(this); }

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    auto bytes = Files::ReadAll(file);
    if (!bytes) {
        Log::Error("Audio: cannot read " + file);
        return nullptr;
    }
    const auto* d = reinterpret_cast<const uint8_t*>(bytes->data());
    ClipFacts facts;
    std::string why;
    bool ok = false;
    // The content decides, not the file's extension. Anything shorter than 4 bytes goes to
    // ParseWav, which turns it down by size.
    if (bytes->size() >= 4 && std::memcmp(d, "OggS", 4) == 0) ok = ParseOgg(d, bytes->size(), facts, why);
    else ok = ParseWav(d, bytes->size(), facts, why);
    if (!ok) {
        Log::Error("Audio: cannot load " + file + ": " + why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->mFrequency = facts.frequency;
    clip->mChannels = facts.channels;
    clip->mLength = static_cast<float>(facts.frames / facts.frequency);
    clip->mFile = file;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(int sampleRate, int channels, std::vector<int16_t> samples,
                                                  const std::string& name) {
    if (sampleRate < 1000 || sampleRate > 192000 || channels < 1 || channels > 8) {
        Log::Error("Audio: bad generated clip " + name + ": rate " + std::to_string(sampleRate) + ", channels " +
                   std::to_string(channels));
        return nullptr;
    }
    // Five stereo samples make 2 frames, and the fifth sample is cut off.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    samples.resize(frames * static_cast<size_t>(channels)); // a partial last frame is dropped
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;

    std::vector<uint8_t> wav(44 + dataBytes);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint32_t v) {
        wav[at] = static_cast<uint8_t>(v);
        wav[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    std::memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 44 + dataBytes - 8.
    put32(4, 36 + dataBytes);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, static_cast<uint32_t>(channels));
    put32(24, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz in stereo has 4-byte blocks, so 176400.
    put32(28, static_cast<uint32_t>(sampleRate) * blockAlign);
    put16(32, blockAlign);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, dataBytes);
    // The cast keeps the bit pattern, so -1 is stored as FF FF.
    for (size_t i = 0; i < samples.size(); ++i) put16(44 + 2 * i, static_cast<uint16_t>(samples[i]));

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->mFrequency = sampleRate;
    clip->mChannels = channels;
    clip->mLength = static_cast<float>(static_cast<double>(frames) / sampleRate);
    clip->mWavBytes = std::move(wav);
    return clip;
}

} // namespace tv
