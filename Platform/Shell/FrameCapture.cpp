#include "Platform/Shell/FrameCapture.h"

#include <GLES2/gl2.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

ShellFrameCapture& ShellFrameCapture::instance()
{
    static ShellFrameCapture capture;
    return capture;
}

void ShellFrameCapture::enable(const std::string& path)
{
    m_Path = path;
    m_Written = false;
    if (!m_ExitHandlerInstalled)
    {
        m_ExitHandlerInstalled = true;
        std::atexit([] {
            ShellFrameCapture& capture = instance();
            // A frame that could not be written makes the run fail, however it ended.
            if (capture.isEnabled() && !capture.m_Written && !capture.writeFile())
                std::_Exit(1);
        });
    }
}

void ShellFrameCapture::captureBoundFramebuffer(int width, int height)
{
    if (!wantsFrame() || width < 1 || height < 1)
        return;
    // RGBA rows are whole words: the default pack alignment of 4 adds no padding.
    m_Pixels.resize(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    // The display shows the colour buffer opaque, whatever alpha the shaders left in it (the
    // terrain's base map and a camera's default background leave almost none): kept, those
    // places of the file came out transparent, white in a viewer over what was on screen.
    for (size_t alpha = 3; alpha < m_Pixels.size(); alpha += 4)
        m_Pixels[alpha] = 255;
    m_Width = width;
    m_Height = height;
    if (m_ShotPath.empty())
        return;
    if (!WritePNGFile(m_ShotPath, m_Pixels.data(), width, height))
        m_ShotFailed = true;
    m_ShotPath.clear();
}

bool ShellFrameCapture::writeFile()
{
    m_Written = true;
    if (m_Pixels.empty())
    {
        ErrorString(FormatString("No frame was presented: %s is not written", m_Path.c_str()));
        return false;
    }
    return WritePNGFile(m_Path, m_Pixels.data(), m_Width, m_Height);
}

void ShellFrameCapture::reset()
{
    m_Path.clear();
    m_ShotPath.clear();
    m_ShotFailed = false;
    m_Pixels.clear();
    m_Width = m_Height = 0;
    m_Written = false;
}

bool WritePNGFile(const std::string& path, const uint8_t* rgbaBottomUp, int width, int height)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        ErrorString(FormatString("Cannot open %s for writing", path.c_str()));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;
    // libpng reports failures by long jump; nothing with a destructor lives in this frame.
    if (info && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The exit waits for this file: libpng's default tries all five filters on every row and
        // deflates at level 6, most of the exit's time. The Up filter alone (rendered frames repeat
        // row to row) at deflate's fastest level is a few times quicker for a file ~1.5x larger.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(png, Z_BEST_SPEED);
        png_write_info(png, info);
        for (int row = height - 1; row >= 0; --row)
            png_write_row(png, rgbaBottomUp + size_t(row) * size_t(width) * 4);
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    const bool closed = fclose(file) == 0;
    if (!written || !closed)
        ErrorString(FormatString("Writing the PNG file %s failed", path.c_str()));
    return written && closed;
}
