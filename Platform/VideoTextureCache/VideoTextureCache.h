#pragma once
// Textures for video and camera frames, made for one OpenGL ES 2 context (the one current when
// the cache is made). A frame is uploaded into a texture of its size: a texture released back to
// the cache is reused by the next frame of the same width, height and format, so steady playback
// makes no new GL texture per frame. Flush deletes the released textures whose size was not asked
// for since the previous flush (a size the video left). Results are status codes, 0 for success;
// the caller reports them. Main thread, the cache's context current.
#include <cstdint>
#include <memory>

enum VideoTextureStatus
{
    kVideoTextureSuccess = 0,
    kVideoTextureNoContext = -6601,          // no GL context current
    kVideoTextureUnsupportedContext = -6602, // the current context is not OpenGL ES 2 or later
    kVideoTextureWrongContext = -6603,       // the current context is not the cache's
    kVideoTextureInvalidArgument = -6604,    // no image, or a size outside the image
    kVideoTextureUnsupportedFormat = -6605,  // a format, internal format and type not offered
    kVideoTextureGLError = -6606,            // GL refused the upload
};

// Plane 0 of a frame: rows top first, bytesPerRow apart (0: width * 4).
struct VideoImageBuffer
{
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

class VideoTextureCache;

// One frame's texture. Releasing it (destruction) gives its GL texture back to the cache.
class VideoTexture
{
public:
    ~VideoTexture();
    VideoTexture(const VideoTexture&) = delete;
    VideoTexture& operator=(const VideoTexture&) = delete;

    unsigned Name() const { return m_Name; }
    unsigned Target() const { return 0x0DE1; } // GL_TEXTURE_2D

private:
    friend class VideoTextureCache;
    struct Pool;
    VideoTexture(std::shared_ptr<Pool> pool, unsigned name, int width, int height, unsigned internalFormat);

    std::shared_ptr<Pool> m_Pool;
    unsigned m_Name;
    int m_Width, m_Height;
    unsigned m_InternalFormat;
};

class VideoTextureCache
{
public:
    // Null with the status when no OpenGL ES 2 context is current.
    static std::unique_ptr<VideoTextureCache> Create(int& status);
    ~VideoTextureCache();
    VideoTextureCache(const VideoTextureCache&) = delete;
    VideoTextureCache& operator=(const VideoTextureCache&) = delete;

    // format 0x80E1 (BGRA) or 0x1908 (RGBA) pixels of 4 bytes, internal format 0x1908 (RGBA),
    // type 0x1401 (unsigned byte); width and height within the image. Null with the status else.
    std::unique_ptr<VideoTexture> CreateTextureFromImage(const VideoImageBuffer& image, int width, int height,
                                                         unsigned format, unsigned internalFormat, unsigned type,
                                                         int& status);
    // Deletes the released textures of sizes not asked for since the previous flush. Nothing when
    // the cache's context is not current (its textures cannot be reached).
    void Flush();

private:
    explicit VideoTextureCache(std::shared_ptr<VideoTexture::Pool> pool) : m_Pool(std::move(pool)) {}
    std::shared_ptr<VideoTexture::Pool> m_Pool;
};
