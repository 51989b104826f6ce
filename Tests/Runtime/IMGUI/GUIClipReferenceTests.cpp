// The clip stack against numpy: Python evaluates the clip stack's push, apply and conversion
// rules in single precision for nested clips under a GUI matrix, and the engine's clip stack must
// give the same clips, pointer, visible rectangle and conversions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/IMGUI/EventRecord.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Tests/Support/ProcessRun.h"

namespace
{
// Each case: pointer, delta, matrix scale and translation, then the pushes (rectangle, scroll
// offset, render offset, reset flag). Printed: the inputs, "|", then the expected values.
const char* const kReference = R"(import numpy as np
f = np.float32

def transform(m, p):
    w = m[3, 0] * p[0] + m[3, 1] * p[1] + m[3, 3]
    if abs(w) > f(1e-7):
        return np.array([(m[0, 0] * p[0] + m[0, 1] * p[1] + m[0, 3]) / w, (m[1, 0] * p[0] + m[1, 1] * p[1] + m[1, 3]) / w], f)
    return np.zeros(2, f)

cases = [
    ((60, 70), (2, -3), (1, 1, 0, 0), [((50, 40, 200, 100), (0, 0), (0, 0), 0), ((-20, -10, 100, 300), (5, 0), (0, 0), 1)]),
    ((90, 70), (1, 1), (2, 2, 10, 5), [((30, 20, 100, 80), (0, 0), (3, 4), 0)]),
    ((45, 45), (0, 0), (1, 1, 0, 0), [((10, 10, 50, 50), (0, 0), (0, 0), 0), ((40, 40, 30, 30), (-5, -5), (1, 2), 0),
                                      ((100, 100, 10, 10), (0, 0), (0, 0), 1)]),
    ((25, 5), (4, 4), (1.5, 0.5, -3, 7), [((0, 0, 20, 20), (2, 3), (0, 0), 0), ((5, -5, 10, 40), (0, 0), (6, 6), 1)]),
    ((33, 21), (-1, 2), (0.5, 0.5, 0, 0), []),
]
for mouse, delta, (sx, sy, tx, ty), pushes in cases:
    m = np.eye(4, dtype=f)
    m[0, 0], m[1, 1], m[0, 3], m[1, 3] = sx, sy, tx, ty
    inv = np.linalg.inv(m.astype(np.float64)).astype(f)
    absolute = np.array(mouse, f)
    previous = absolute - np.array(delta, f)
    # The root clip.
    phys = np.array([-10000, -10000, 40000, 40000], f)
    scroll = np.array([10000, 10000], f)
    glob = np.zeros(2, f)
    render = np.zeros(2, f)
    for r, s, o, reset in pushes:
        r, s, o = np.array(r, f), np.array(s, f), np.array(o, f)
        x, y = r[0] + phys[0] + scroll[0], r[1] + phys[1] + scroll[1]
        xmax, ymax = x + r[2], y + r[3]
        if x < phys[0]:
            s[0] += x - phys[0]
            x = phys[0]
        if y < phys[1]:
            s[1] += y - phys[1]
            y = phys[1]
        xmax = min(xmax, phys[0] + phys[2])
        ymax = min(ymax, phys[1] + phys[3])
        new = np.array([x, y, max(xmax, x) - x, max(ymax, y) - y], f)
        glob = glob + s
        render = np.array([x + s[0] + o[0], y + s[1] + o[1]], f) if reset else render + o
        phys, scroll = new, s
    def clip(p):
        return transform(inv, p) - scroll - phys[:2]
    pointer = clip(absolute)
    moved = pointer - clip(previous)
    local = transform(inv, absolute)
    inside = int(phys[0] <= local[0] < phys[0] + phys[2] and phys[1] <= local[1] < phys[1] + phys[3])
    visible = [-scroll[0], -scroll[1], phys[2], phys[3]]
    unclipped = transform(m, np.array([3, 4], f)) + scroll + phys[:2]
    clipped = clip(np.array([100, 50], f))
    unclip_rect = np.array([3, 4], f) + scroll + phys[:2]
    clip_rect = np.array([100, 50], f) - glob - phys[:2]
    inputs = [*mouse, *delta, sx, sy, tx, ty, len(pushes)]
    for r, s, o, reset in pushes:
        inputs += [*r, *s, *o, reset]
    expected = [*phys, *scroll, *glob, *render, *pointer, *moved, inside, *visible, *unclipped, *clipped, *unclip_rect, *clip_rect]
    print(' '.join(repr(float(v)) for v in inputs), '|', ' '.join(repr(float(v)) for v in expected))
)";

// Writes the script to a temporary file, runs it and returns what it printed, or an empty string
// when Python exits with a nonzero status, for instance because numpy is not installed.
std::string RunReference()
{
    // The process id keeps test processes that run at the same time from overwriting or deleting
    // each other's script.
    const std::string path = std::string(::testing::TempDir()) + "/korva_clip_reference_" + std::to_string(getpid()) + ".py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(path) << kReference;
    const ProcessRun run = RunProcess("/usr/bin/python3 " + path);
    // Removed before the status is looked at, so a failed run leaves no script behind either.
    std::remove(path.c_str());
    return run.status == 0 ? run.output : std::string();
}
}

// Replays each printed case on a fresh clip stack and compares 27 values. Case two, for example,
// has scale 2, translation (10, 5) and one push at (30, 20): the pointer (90, 70) becomes (40,
// 32.5) through the inverse matrix and (10, 12.5) in the clip, and its delta (1, 1) becomes (0.5,
// 0.5).
TEST(GUIClipReference, NestedClipsUnderAMatrixMatchNumpy)
{
    std::istringstream lines(RunReference());
    int cases = 0;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        // The push count is a float too, because the script prints every number as one: "2.0" read
        // into an int would leave ".0" for the next field.
        float mx, my, dx, dy, sx, sy, tx, ty, pushes;
        ASSERT_TRUE(fields >> mx >> my >> dx >> dy >> sx >> sy >> tx >> ty >> pushes) << line;
        EventRecord event;
        event.type = kGUIMouseDrag;
        event.mousePosition = Vector2f(mx, my);
        event.delta = Vector2f(dx, dy);
        GUIClipState clip;
        // This puts the root clip on the stack, without which a push is refused, and takes the
        // screen pointer from the event, so the event is filled in first.
        clip.BeginOnGUI(event);
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 0) = sx;
        matrix.Get(1, 1) = sy;
        matrix.Get(0, 3) = tx;
        matrix.Get(1, 3) = ty;
        // Set before the pushes, while the script applies the matrix to the pointer only after
        // them. The results agree only if each push works out the pointer afresh from its screen
        // position.
        ASSERT_TRUE(clip.SetMatrix(event, matrix));
        for (int i = 0; i < int(pushes); ++i)
        {
            float rx, ry, rw, rh, scx, scy, ox, oy, reset;
            ASSERT_TRUE(fields >> rx >> ry >> rw >> rh >> scx >> scy >> ox >> oy >> reset) << line;
            // In case three the last push lands at (145, 145), beyond its parent's right and
            // bottom edges at 60, so its size must come out as zero and the pointer as outside.
            clip.Push(event, Rectf(rx, ry, rw, rh), Vector2f(scx, scy), Vector2f(ox, oy), reset != 0.0f);
        }
        std::string bar;
        // The bar directly after the last push shows that the inputs were read in step with the
        // script. A wrong push count would otherwise shift the expected values.
        ASSERT_TRUE(fields >> bar && bar == "|") << line;
        std::vector<float> expected;
        for (float value; fields >> value;)
            expected.push_back(value);
        // Checked before the comparison loop, which indexes both lists up to 27.
        ASSERT_EQ(expected.size(), 27u) << line;

        // With no pushes, as in the last case, this is the root clip.
        const ClipStackEntry& top = clip.GetTop();
        const Rectf visible = clip.GetVisibleRect();
        const Vector2f unclipped = clip.Unclip(Vector2f(3.0f, 4.0f));
        const Vector2f clipped = clip.Clip(Vector2f(100.0f, 50.0f));
        // Only the positions of the two converted rectangles are compared. Their size of 5 by 6 is
        // not in the script's output.
        const Rectf unclipRect = clip.Unclip(Rectf(3.0f, 4.0f, 5.0f, 6.0f));
        const Rectf clipRect = clip.Clip(Rectf(100.0f, 50.0f, 5.0f, 6.0f));
        // The order must follow the script's expected list, since values are matched by index
        // alone.
        const float actual[] = {top.physicalRect.x, top.physicalRect.y, top.physicalRect.width, top.physicalRect.height,
                                top.scrollOffset.x, top.scrollOffset.y, top.globalScrollOffset.x, top.globalScrollOffset.y,
                                top.renderOffset.x, top.renderOffset.y, event.mousePosition.x, event.mousePosition.y,
                                event.delta.x, event.delta.y, clip.GetEnabled() ? 1.0f : 0.0f, visible.x, visible.y,
                                visible.width, visible.height, unclipped.x, unclipped.y, clipped.x, clipped.y,
                                unclipRect.x, unclipRect.y, clipRect.x, clipRect.y};
        // The tolerance is absolute. Near 40000, the root clip's size, neighbouring floats are
        // about 0.004 apart, so there it demands an exact match.
        for (size_t i = 0; i < 27; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "value " << i << " of " << line;
        ++cases;
    }
    // Without this count the test would pass when Python fails, because empty output means the
    // loop never runs.
    EXPECT_EQ(cases, 5);
}
