#pragma once
// --screenshot: the main display's pixels are read back at every present, and the last frame is
// written as a PNG file when the process exits, however it exits (the end of the run, or the
// engine's own exit after a quit).
#include <cstdint>
#include <string>
#include <vector>

class ShellFrameCapture
{
public:
    static ShellFrameCapture& instance();

    // Starts capturing; the file is written at exit.
    void enable(const std::string& path);
    bool isEnabled() const { return !m_Path.empty(); }
    // The next frame presented is also written to path at once (a touch script's screenshot
    // line); a file that cannot be written is logged and makes the run fail.
    void requestShot(const std::string& path) { m_ShotPath = path; }
    bool wantsFrame() const { return isEnabled() || !m_ShotPath.empty(); }
    bool shotFailed() const { return m_ShotFailed; }
    // Reads the bound framebuffer's width x height pixels (the context must be current), opaque
    // as the display shows them.
    void captureBoundFramebuffer(int width, int height);
    // Writes the last captured frame, once; false (logged) when there is none or writing failed.
    bool writeFile();

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // RGBA rows, bottom row first, as GL reads them.
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    // Back to disabled, nothing captured.
    void reset();

private:
    std::string m_Path;
    std::string m_ShotPath;
    bool m_ShotFailed = false;
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Written = false;
    bool m_ExitHandlerInstalled = false;
};

// Writes RGBA pixels given bottom row first (GL order) as an 8-bit RGBA PNG, top row first.
bool WritePNGFile(const std::string& path, const uint8_t* rgbaBottomUp, int width, int height);
