#pragma once
// Scripts' screenshots: a request names a file in the documents folder; at the end of the next
// presented frame the frame's pixels (or, with a size factor of 2 or more, the frame rendered
// again in sub-pixel-shifted tiles that many times larger) are written there as an RGB PNG by a
// background thread.
#include <string>

// The factor is clamped to 0..16; a later request replaces a pending one. A name that is not a
// plain file name ("/", "." or "..") is refused with an error.
void RequestScreenshot(const std::string& fileName, int superSize);
bool IsScreenshotRequested();
// Main thread, with the presented frame's framebuffer bound.
void CaptureRequestedScreenshot();
// Returns once the writer thread has finished.
void WaitForScreenshotWriter();
