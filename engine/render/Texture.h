#pragma once
#include "engine/assets/Resources.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// An RGBA8 image, or a coverage mask of one byte per pixel drawn as white with that alpha (glyph
// atlases). The GL backend uploads it on first use and again after MarkDirty().
// Textures read from files keep only the file's name and size, and are read and decoded when uploaded.
class Texture : public Resource {
public:
    int width = 0;
    int height = 0;
    bool alphaOnly = false;      // one byte per pixel
    std::vector<uint8_t> pixels; // RGBA8 (or alpha), row 0 at the top; empty while only the file is kept
    std::string sourceFile; // the file of a texture decoded on demand ("" when the pixels are all there is)
    bool linearFilter = true;
    bool repeat = false;

    void MarkDirty() { ++revision; }
    uint64_t revision = 1;
    // Backend handle (0: not uploaded). Owned by the render backend.
    uint32_t gpuHandle = 0;
    uint64_t gpuRevision = 0;

    ~Texture() override;
    // nullptr (logged) when the pixel count does not match w x h.
    static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba);
    // A coverage mask, w x h bytes.
    static std::shared_ptr<Texture> FromAlpha(int w, int h, std::vector<uint8_t> alpha);
    size_t BytesPerPixel() const { return alphaOnly ? 1 : 4; }
    // Bytes of the whole picture: width x height x BytesPerPixel().
    size_t ByteSize() const {
        return static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * BytesPerPixel();
    }
    static std::shared_ptr<Texture> White();
    // PNG (or any format stb_image reads) from bytes or a file; nullptr (logged) when unreadable.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, const std::string& nameForLog);
    static std::shared_ptr<Texture> LoadFile(const std::string& file);
    // Reads only the size now (from the start of the file); the file is read and decoded when the pixels
    // are needed. nullptr (logged) when the file is missing or its start is no picture.
    static std::shared_ptr<Texture> FromFileLater(const std::string& file);

    // The pixels, decoded into `pixels` first when only the file is kept; they are kept from then on.
    const std::vector<uint8_t>& Pixels();
    // Calls fn with the width x height pixels (RGBA8, or alpha), decoding them for the call when only the
    // file is kept. False (logged) when there are none.
    bool VisitPixels(const std::function<void(const uint8_t*)>& fn) const;
};

// A rectangle of a texture, in pixels from the top-left, with a nine-slice border.
class Sprite : public Resource {
public:
    std::shared_ptr<Texture> texture;
    float x = 0, y = 0, w = 0, h = 0;
    Vec4 border{0.0f}; // left, bottom, right, top in pixels
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(const std::shared_ptr<Texture>& tex);
    // uv rect (u0, v0 top-left; u1, v1 bottom-right), as Draw2D takes it.
    Vec4 uvRect() const;
};

// Resource loaders for Texture (".png") and Sprite (".sprite.json", ".png"). Called by RegisterRenderTypes.
void RegisterTextureLoaders();

} // namespace tv
