/*
 * Holds the pixels of textures and the sprites cut from them. A texture gets its pixels at once,
 * from bytes or a decoded picture, or keeps only a file name and size and reads the file again
 * when VisitPixels or Pixels asks for them. Pictures are decoded by stb_image, compiled into this
 * file, always to four bytes per pixel. Sprites come from a small JSON file that names a texture,
 * or straight from a PNG as one whole sprite. Loading problems mostly end in a log line and
 * nullptr, so callers must test the result.
 */
#include "engine/render/Texture.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Gpu.h"

#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tv {

// The render backend owns gpuHandle, so it is told of the texture while the fields can still be
// read.
Texture::~Texture() { gpu::ReleaseTexture(this); }

namespace {
// Shared by FromPixels and FromAlpha; `what` only names the caller in the log. The byte count must
// match exactly: 2x2 takes 16 bytes as RGBA and 4 as a mask.
std::shared_ptr<Texture> Make(const char* what, int w, int h, std::vector<uint8_t> bytes, bool alphaOnly) {
    const size_t bpp = alphaOnly ? 1 : 4;
    // The range tests come first, so a negative side is never turned into a huge size_t. At 16384
    // a side the product is at most 1 GiB, far from overflowing 64 bits.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || bytes.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * bpp) {
        Log::Error(std::string(what) + ": " + std::to_string(w) + "x" + std::to_string(h) + " does not match " +
                   std::to_string(bytes.size()) + " bytes");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->alphaOnly = alphaOnly;
    t->pixels = std::move(bytes);
    return t;
}
} // namespace

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba) {
    return Make("Texture::FromPixels", w, h, std::move(rgba), false);
}

std::shared_ptr<Texture> Texture::FromAlpha(int w, int h, std::vector<uint8_t> alpha) {
    return Make("Texture::FromAlpha", w, h, std::move(alpha), true);
}

// One object is made at the first call and handed to every caller, so a change to its pixels or
// flags shows wherever it is used.
std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white;
    if (!white) {
        white = FromPixels(1, 1, {255, 255, 255, 255});
        white->name = white->path = "White";
        white->repeat = true;
    }
    return white;
}

std::shared_ptr<Texture> Texture::Decode(const std::string& bytes, const std::string& nameForLog) {
    // stb_image takes the length as an int, hence the limit of 0x7fffffff.
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        Log::Error("Texture is empty or too large: " + nameForLog);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The last argument, 4, makes stb expand grey, palette or RGB pictures to RGBA. `n` receives
    // the channel count of the file and is not used.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture cannot be read: " + nameForLog + " (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    // Copied so that the texture owns an ordinary vector and stb's buffer can be freed here.
    // FromPixels then applies the limit on the sides.
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(px));
}

namespace {
// stb's own buffer, freed when done.
struct Decoded {
    stbi_uc* data = nullptr;
    int w = 0, h = 0;
    // Freeing a null pointer does nothing, so a failed decode needs no special case. Pass this
    // struct by reference: a copy would free the same buffer twice.
    ~Decoded() { stbi_image_free(data); }
};
// The caller checks first that the bytes are not empty and that their size fits an int.
bool DecodeInto(Decoded& d, const std::string& bytes) {
    int n = 0;
    d.data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &d.w,
                                   &d.h, &n, 4);
    return d.data != nullptr;
}
} // namespace

std::shared_ptr<Texture> Texture::FromFileLater(const std::string& file) {
    // The size of a PNG is in its first chunk; other formats may need the whole file.
    auto bytes = Files::ReadPrefix(file, 256);
    if (!bytes) {
        Log::Error("Texture file missing: " + file);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    auto info = [&](const std::string& b) {
        return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(b.data()), static_cast<int>(b.size()), &w, &h, &n);
    };
    bool known = !bytes->empty() && info(*bytes);
    // A prefix of exactly 256 bytes may have been cut short, so the whole file is tried, as for a
    // JPEG whose size comes after long metadata. A shorter prefix was already the whole file, and
    // reading it again would tell nothing new.
    if (!known && bytes->size() == 256) {
        bytes = Files::ReadAll(file);
        known = bytes && !bytes->empty() && bytes->size() <= 0x7fffffff && info(*bytes);
    }
    if (!known) {
        Log::Error("Texture cannot be read: " + file + (bytes && bytes->empty() ? " (empty)" : std::string(" (") + stbi_failure_reason() + ")"));
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        Log::Error("Texture::FromFileLater: " + file + " is " + std::to_string(w) + "x" + std::to_string(h));
        return nullptr;
    }
    // Only the header has been looked at. Damage further into the picture shows up later, when
    // VisitPixels decodes it.
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->sourceFile = file;
    return t;
}

// Pixels in memory win over the file. Decoded ones live only until fn returns, so fn must not keep
// the pointer, and each further call reads and decodes the file again.
bool Texture::VisitPixels(const std::function<void(const uint8_t*)>& fn) const {
    const size_t need = ByteSize();
    if (need > 0 && pixels.size() >= need) {
        fn(pixels.data());
        return true;
    }
    if (sourceFile.empty()) return false;
    const auto bytes = Files::ReadAll(sourceFile);
    if (!bytes || bytes->empty() || bytes->size() > 0x7fffffff) {
        Log::Error("Texture file missing, empty or too large: " + sourceFile);
        return false;
    }
    Decoded d;
    if (!DecodeInto(d, *bytes)) {
        Log::Error("Texture cannot be read: " + name + " (" + stbi_failure_reason() + ")");
        return false;
    }
    // The file may have changed since its size was noted. The callback counts on ByteSize() bytes,
    // so a smaller picture would be read past its end.
    if (d.w != width || d.h != height) {
        Log::Error("Texture changed its size when decoded: " + name);
        return false;
    }
    fn(d.data);
    return true;
}

// Turns a texture kept as a file into one kept in memory. When decoding fails, sourceFile stays
// set and the next call tries again.
const std::vector<uint8_t>& Texture::Pixels() {
    const size_t need = ByteSize();
    if (pixels.size() < need && !sourceFile.empty())
        VisitPixels([&](const uint8_t* px) { pixels.assign(px, px + need); });
    // Whoever holds the pixels may change them: they are the texture from now on.
    if (pixels.size() >= need) sourceFile.clear();
    return pixels;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
    auto bytes = Files::ReadAll(file);
    if (!bytes) {
        Log::Error("Texture file missing: " + file);
        return nullptr;
    }
    return Decode(*bytes, file);
}

// A null texture gives a null sprite, so a loader can pass on a failed load without a test of its
// own.
std::shared_ptr<Sprite> Sprite::FromTexture(const std::shared_ptr<Texture>& tex) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->w = static_cast<float>(tex->width);
    s->h = static_cast<float>(tex->height);
    s->name = tex->name;
    return s;
}

// Example: x 64, y 32, w 64, h 32 in a 256x128 texture gives (0.25, 0.25, 0.5, 0.5). Without a
// usable texture the answer is the full 0 to 1 range, which also avoids dividing by zero.
Vec4 Sprite::uvRect() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    return {x / tw, y / th, (x + w) / tw, (y + h) / th};
}

namespace {

// Needs exactly n numbers. On false, `out` may be partly filled, so callers use it only after
// true.
bool ReadFloatArray(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Starts from a sprite of the whole texture and lets each key replace one part. Only a missing
// file, a malformed one or a missing texture gives nullptr; a bad value or unknown key is logged
// and the default stays.
std::shared_ptr<Sprite> LoadSpriteJson(const std::string& file) {
    auto text = Files::ReadAll(file);
    if (!text) return nullptr;
    auto j = ParseJson(*text);
    if (j.is_discarded() || !j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
        Log::Error("Sprite file is not a sprite (needs \"texture\"): " + file);
        return nullptr;
    }
    auto tex = Resources::Load<Texture>(j["texture"].get<std::string>());
    if (!tex) {
        Log::Error("Sprite texture not found: " + j["texture"].get<std::string>() + " in " + file);
        return nullptr;
    }
    auto s = Sprite::FromTexture(tex);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool ok = true;
        if (k == "texture" || k == "comment") continue;
        if (k == "rect") {
            float r[4];
            ok = ReadFloatArray(*it, r, 4);
            if (ok) {
                // Keep the rectangle inside the texture.
                const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
                // Both corners are clamped, not the width. In a 100x100 texture, [90, -10, 20, 30]
                // gives corners (90, 0) and (100, 20), so the sprite is 10 wide and 20 high. The
                // lower bound x0 or y0 turns a negative size into zero.
                float x0 = std::clamp(r[0], 0.0f, tw), y0 = std::clamp(r[1], 0.0f, th);
                float x1 = std::clamp(r[0] + r[2], x0, tw), y1 = std::clamp(r[1] + r[3], y0, th);
                if (x0 != r[0] || y0 != r[1] || x1 - x0 != r[2] || y1 - y0 != r[3])
                    Log::Error("Sprite rect outside its texture, clamped: " + file);
                s->x = x0, s->y = y0, s->w = x1 - x0, s->h = y1 - y0;
            }
        } else if (k == "border") {
            float b[4];
            ok = ReadFloatArray(*it, b, 4);
            if (ok) s->border = Vec4(std::max(b[0], 0.0f), std::max(b[1], 0.0f), std::max(b[2], 0.0f), std::max(b[3], 0.0f));
        } else if (k == "pivot") {
            float p[2];
            ok = ReadFloatArray(*it, p, 2);
            if (ok) s->pivot = Vec2(p[0], p[1]);
        } else if (k == "pixelsPerUnit") {
            ok = it->is_number() && it->get<float>() > 0.0f;
            if (ok) s->pixelsPerUnit = it->get<float>();
        } else {
            Log::Error("Sprite file " + file + ": unknown key " + k);
            // Skips the check of `ok` below, which would add a second message for the same key.
            continue;
        }
        if (!ok) Log::Error("Sprite file " + file + ": bad value for " + k);
    }
    return s;
}

} // namespace

void RegisterTextureLoaders() {
    // Loading a texture reads just its size, so a resource that is never drawn costs no decoding.
    Resources::RegisterLoader<Texture>({".png"}, [](const std::string& file, const std::string&) {
        return Texture::FromFileLater(file);
    });
    Resources::RegisterLoader<Sprite>({".sprite.json", ".png"},
                                      [](const std::string& file, const std::string& path) -> std::shared_ptr<Sprite> {
                                          // The suffix has 12 characters, and a file must have
                                          // something before it to count as sprite JSON. Whatever
                                          // else arrives here is treated as a picture.
                                          if (file.size() > 12 && file.compare(file.size() - 12, 12, ".sprite.json") == 0)
                                              return LoadSpriteJson(file);
                                          // The first root with either file has the picture: the texture's own file.
                                          return Sprite::FromTexture(Resources::LoadFromFile<Texture>(path, file));
                                      });
}

} // namespace tv
