/*
 * Uploads frames from memory into GL textures and recycles the texture names. The cache and the
 * textures it hands out share one Pool: destroying a texture just puts its name on the pool's
 * released list, and a later CreateTextureFromImage of an equal size takes it from there and
 * overwrites its pixels. Flush deletes released names whose size was not requested since the flush
 * before. As the pool is shared, a texture may outlive its cache.
 */
#include "Platform/VideoTextureCache/VideoTextureCache.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// The key for reuse. All three fields must match, since a reused texture keeps the storage it was
// first given.
struct TextureSize
{
    int width, height;
    unsigned internalFormat;
    bool operator==(const TextureSize&) const = default;
};
}

// Owned jointly through shared_ptr, so a texture's destructor finds it even after the cache is
// gone.
struct VideoTexture::Pool
{
    struct Released
    {
        unsigned name;
        TextureSize size;
    };
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::vector<Released> released;
    // Distinct sizes, each listed once; Flush reads the list and then empties it.
    std::vector<TextureSize> askedSinceFlush;

    bool ContextCurrent() const { return context != EGL_NO_CONTEXT && eglGetCurrentContext() == context; }
    void Delete(unsigned name) const
    {
        if (ContextCurrent())
            glDeleteTextures(1, &name);
    }
    // Runs when the cache and its last texture are both gone, so no live texture can still be
    // using a name from the list.
    ~Pool()
    {
        for (const Released& texture : released)
            Delete(texture.name);
    }
};

VideoTexture::VideoTexture(std::shared_ptr<Pool> pool, unsigned name, int width, int height, unsigned internalFormat)
    : m_Pool(std::move(pool)), m_Name(name), m_Width(width), m_Height(height), m_InternalFormat(internalFormat)
{
}

VideoTexture::~VideoTexture()
{
    // No GL call here: a texture can be destroyed while another context, or none, is current.
    m_Pool->released.push_back({m_Name, {m_Width, m_Height, m_InternalFormat}});
}

std::unique_ptr<VideoTextureCache> VideoTextureCache::Create(int& status)
{
    const EGLContext context = eglGetCurrentContext();
    const EGLDisplay display = eglGetCurrentDisplay();
    if (context == EGL_NO_CONTEXT)
    {
        status = kVideoTextureNoContext;
        return nullptr;
    }
    // Both queries must succeed. A desktop GL context fails the API test, and an ES 1 context
    // fails the version test.
    EGLint api = 0, version = 0;
    if (!eglQueryContext(display, context, EGL_CONTEXT_CLIENT_TYPE, &api) || api != EGL_OPENGL_ES_API ||
        !eglQueryContext(display, context, EGL_CONTEXT_CLIENT_VERSION, &version) || version < 2)
    {
        status = kVideoTextureUnsupportedContext;
        return nullptr;
    }
    auto pool = std::make_shared<VideoTexture::Pool>();
    pool->display = display;
    pool->context = context;
    status = kVideoTextureSuccess;
    return std::unique_ptr<VideoTextureCache>(new VideoTextureCache(std::move(pool)));
}

VideoTextureCache::~VideoTextureCache() = default;

std::unique_ptr<VideoTexture> VideoTextureCache::CreateTextureFromImage(const VideoImageBuffer& image, int width,
                                                                        int height, unsigned format,
                                                                        unsigned internalFormat, unsigned type,
                                                                        int& status)
{
    status = kVideoTextureSuccess;
    // The first test that fails decides the status. The context comes first, since the GL calls
    // below act on whichever context is current.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        status = kVideoTextureNoContext;
    else if (!m_Pool->ContextCurrent())
        status = kVideoTextureWrongContext;
    else if (image.pixels == nullptr || width <= 0 || height <= 0 || width > image.width || height > image.height ||
             (image.bytesPerRow != 0 && image.bytesPerRow < image.width * 4))
        status = kVideoTextureInvalidArgument;
    else if ((format != GL_BGRA_EXT && format != GL_RGBA) || internalFormat != GL_RGBA || type != GL_UNSIGNED_BYTE)
        status = kVideoTextureUnsupportedFormat;
    if (status != kVideoTextureSuccess)
        return nullptr;

    // GL ES 2 takes only tight RGBA rows for an RGBA texture: BGRA and padded rows are repacked.
    const size_t stride = image.bytesPerRow != 0 ? image.bytesPerRow : static_cast<size_t>(image.width) * 4;
    const uint8_t* pixels = image.pixels;
    std::vector<uint8_t> packed;
    // A cropped width also needs repacking: an image 100 pixels wide has a stride of 400, but a
    // requested width of 80 needs rows of 320 bytes.
    if (format == GL_BGRA_EXT || stride != static_cast<size_t>(width) * 4)
    {
        packed.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* source = image.pixels + y * stride;
            uint8_t* target = packed.data() + static_cast<size_t>(y) * width * 4;
            std::copy(source, source + static_cast<size_t>(width) * 4, target);
            // Swapping bytes 0 and 2 turns B, G, R, A into R, G, B, A. It is done in the copy, as
            // the caller's pixels are const.
            if (format == GL_BGRA_EXT)
                for (int x = 0; x < width; ++x)
                    std::swap(target[x * 4], target[x * 4 + 2]);
        }
        pixels = packed.data();
    }

    const TextureSize size{width, height, internalFormat};
    // Noted for new and reused sizes alike, so Flush keeps a spare texture of a size still in use.
    if (std::find(m_Pool->askedSinceFlush.begin(), m_Pool->askedSinceFlush.end(), size) == m_Pool->askedSinceFlush.end())
        m_Pool->askedSinceFlush.push_back(size);
    auto& released = m_Pool->released;
    const auto reusable = std::find_if(released.begin(), released.end(),
                                       [&](const VideoTexture::Pool::Released& texture) { return texture.size == size; });
    unsigned name = 0;
    const bool reused = reusable != released.end();
    if (reused)
    {
        name = reusable->name;
        // Taken off the list so that no second frame gets the same name while this one is in use.
        released.erase(reusable);
    }
    else
    {
        glGenTextures(1, &name);
    }

    // Clears errors left by earlier GL calls; otherwise the check after the upload would blame
    // this frame for them.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The caller's 2D binding is saved here and put back after the upload, on success and failure
    // alike.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (reused)
    {
        // Equal size means the storage and the parameters set at the first upload still fit, so
        // just the pixels are replaced.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    else
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // There are no mipmaps, so the default minifying filter would leave the texture
        // incomplete. Clamping is needed because ES 2 does not allow repeating on sizes that are
        // not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const GLenum error = glGetError();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (error != GL_NO_ERROR)
    {
        // A reused name has already left the released list, so deleting it here leaves no stale
        // copy behind.
        glDeleteTextures(1, &name);
        status = kVideoTextureGLError;
        return nullptr;
    }
    return std::unique_ptr<VideoTexture>(new VideoTexture(m_Pool, name, width, height, internalFormat));
}

// A size the video leaves goes at the second flush: if 640x480 and then 1280x720 were requested
// since the last flush, this one keeps both, and the next drops 640x480 unless it was requested
// again. Textures still held by callers are not on the list and stay.
void VideoTextureCache::Flush()
{
    if (!m_Pool->ContextCurrent())
        return;
    auto& released = m_Pool->released;
    const auto& asked = m_Pool->askedSinceFlush;
    std::erase_if(released, [&](const VideoTexture::Pool::Released& texture) {
        if (std::find(asked.begin(), asked.end(), texture.size) != asked.end())
            return false;
        m_Pool->Delete(texture.name);
        return true;
    });
    m_Pool->askedSinceFlush.clear();
}
