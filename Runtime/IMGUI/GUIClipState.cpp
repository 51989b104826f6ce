/*
 * Tracks nested GUI clip rectangles and the GUI matrix during one event pass, and rewrites the
 * event's mouse position to suit the innermost clip. BeginOnGUI saves the absolute pointer
 * positions and starts the stack with a root entry; Push, Pop and SetMatrix then change the state
 * and recompute everything derived from it through Apply. On repaint events Apply also loads the
 * projection and clip rectangle into the device. EndOnGUI closes the pass and gives the event its
 * absolute coordinates back.
 */
#include "Runtime/IMGUI/GUIClipState.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Utilities/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/IMGUI/EventRecord.h"
#include "Runtime/IMGUI/GUIClipTexture.h"

namespace
{
// The rectangles reach from -10000 to 30000 on both axes, and the offset of 10000 is the opposite
// of their origin, so the two cancel out.
const ClipStackEntry kRootClip = {Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f),
                                  Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), Vector2f(10000.0f, 10000.0f),
                                  Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f)};

Vector2f Add(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x + b.x, a.y + b.y);
}

Vector2f Subtract(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}
}

// Treats the point as lying at z = 0, so the third column of the matrix plays no part. A w close
// to zero has no usable quotient, and the result is then the origin.
Vector2f GUIMatrixTransformPoint(const Matrix4x4f& m, const Vector2f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f((m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3)) / w,
                    (m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3)) / w);
}

GUIClipState::GUIClipState()
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

void GUIClipState::BeginOnGUI(EventRecord& event)
{
    // Saved before Apply overwrites the event. Later changes to the clip or matrix start again
    // from these absolute positions, so conversions do not pile up.
    m_AbsoluteMousePosition = event.mousePosition;
    m_PreviousAbsoluteMousePosition = Subtract(event.mousePosition, event.delta);
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Entries.clear();
    m_Entries.push_back(kRootClip);
    Apply(event);
}

void GUIClipState::EndOnGUI(EventRecord& event)
{
    // Ignored and used events may end with an unbalanced stack without a message.
    if (m_Entries.size() != 1 && event.type != kGUIIgnore && event.type != kGUIUsed)
    {
        if (m_Entries.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // Takes off one entry; entries left by surplus pushes stay until the next BeginOnGUI clears
    // the stack.
    if (!m_Entries.empty())
        m_Entries.pop_back();
    event.mousePosition = m_AbsoluteMousePosition;
    // The previous position was derived from the delta in BeginOnGUI, so this difference restores
    // the delta the event came with, including a scroll amount.
    event.delta = Subtract(m_AbsoluteMousePosition, m_PreviousAbsoluteMousePosition);
}

void GUIClipState::Push(EventRecord& event, const Rectf& rect, Vector2f scroll, const Vector2f& renderOffset,
                        bool resetOffset)
{
    if (m_Entries.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const ClipStackEntry& parent = m_Entries.back();
    const Rectf& parentRect = parent.physicalRect;
    float x = rect.x + parentRect.x + parent.scrollOffset.x;
    float y = rect.y + parentRect.y + parent.scrollOffset.y;
    // The far edges are taken before x and y are clamped, so cutting off the near side shrinks the
    // clip instead of moving it.
    float xMax = x + rect.width;
    float yMax = y + rect.height;
    if (x < parentRect.x)
    {
        // The part cut off goes into the scroll, which keeps the content in place. With a parent
        // at 100 without scroll, a rectangle at -20 and 50 wide starts at 80 and ends at 130: x
        // becomes 100, the scroll -20 and the width 30, and content zero is still at 80.
        scroll.x += x - parentRect.x;
        x = parentRect.x;
    }
    if (y < parentRect.y)
    {
        scroll.y += y - parentRect.y;
        y = parentRect.y;
    }
    xMax = std::min(xMax, parentRect.x + parentRect.width);
    yMax = std::min(yMax, parentRect.y + parentRect.height);
    ClipStackEntry entry;
    // A rectangle wholly outside the parent gets size 0, not a negative one: an end of 70 with x
    // clamped to 100 gives 100 - 100.
    entry.physicalRect = Rectf(x, y, std::max(xMax, x) - x, std::max(yMax, y) - y);
    entry.screenRect = rect;
    entry.scrollOffset = scroll;
    entry.globalScrollOffset = Add(parent.globalScrollOffset, scroll);
    // With resetOffset the offset starts afresh from this clip's content origin; otherwise it adds
    // to the parent's.
    entry.renderOffset = resetOffset ? Vector2f(x + scroll.x + renderOffset.x, y + scroll.y + renderOffset.y)
                                     : Add(parent.renderOffset, renderOffset);
    // parent and parentRect refer into this vector, which may reallocate here, so they must not be
    // read after this line.
    m_Entries.push_back(entry);
    Apply(event);
}

void GUIClipState::Pop(EventRecord& event)
{
    // The root entry cannot be popped here; EndOnGUI removes it.
    if (m_Entries.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Entries.pop_back();
    Apply(event);
}

void GUIClipState::Reapply(EventRecord& event)
{
    if (!m_Entries.empty())
        Apply(event);
}

// The matrix and its inverse are replaced together, and a matrix that cannot be inverted leaves
// both as they were. The event is recomputed because its mouse position depends on the inverse.
bool GUIClipState::SetMatrix(EventRecord& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                    "by 0 on Z-axis?");
        return false;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    Reapply(event);
    return true;
}

Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Entries.empty())
        return Vector2f(0.0f, 0.0f);
    const ClipStackEntry& top = m_Entries.back();
    const Vector2f p = GUIMatrixTransformPoint(m_Matrix, point);
    return Vector2f(p.x + top.scrollOffset.x + top.physicalRect.x, p.y + top.scrollOffset.y + top.physicalRect.y);
}

// Undoes the matrix first, then the clip's origin and scroll. With an identity matrix, a clip at
// 100 and a scroll of -20, an absolute x of 130 becomes 130 + 20 - 100 = 50.
Vector2f GUIClipState::Clip(const Vector2f& point) const
{
    if (m_Entries.empty())
        return Vector2f(0.0f, 0.0f);
    const ClipStackEntry& top = m_Entries.back();
    const Vector2f p = GUIMatrixTransformPoint(m_InverseMatrix, point);
    return Vector2f(p.x - top.scrollOffset.x - top.physicalRect.x, p.y - top.scrollOffset.y - top.physicalRect.y);
}

// Moves the rectangle without applying the matrix, so its size stays the same.
Rectf GUIClipState::Unclip(const Rectf& rect) const
{
    if (m_Entries.empty())
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const ClipStackEntry& top = m_Entries.back();
    return Rectf(rect.x + top.scrollOffset.x + top.physicalRect.x, rect.y + top.scrollOffset.y + top.physicalRect.y,
                 rect.width, rect.height);
}

Rectf GUIClipState::Clip(const Rectf& rect) const
{
    if (m_Entries.empty())
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const ClipStackEntry& top = m_Entries.back();
    return Rectf(rect.x - top.globalScrollOffset.x - top.physicalRect.x,
                 rect.y - top.globalScrollOffset.y - top.physicalRect.y, rect.width, rect.height);
}

// Gives the rectangle as it was passed to Push, relative to the parent and not cut; GetTopmostRect
// gives the absolute one after cutting.
Rectf GUIClipState::GetTopRect() const
{
    return m_Entries.empty() ? Rectf(0.0f, 0.0f, 0.0f, 0.0f) : m_Entries.back().screenRect;
}

Rectf GUIClipState::GetTopmostRect() const
{
    return m_Entries.empty() ? Rectf(0.0f, 0.0f, 0.0f, 0.0f) : m_Entries.back().physicalRect;
}

void GUIClipState::Apply(EventRecord& event)
{
    if (m_Entries.empty())
        return;
    const ClipStackEntry& top = m_Entries.back();
    event.mousePosition = Clip(m_AbsoluteMousePosition);
    // Tested against the physical rectangle, so the pointer has the matrix undone but no scroll or
    // origin subtracted.
    m_PointerInside = GUIRectContains(top.physicalRect, GUIMatrixTransformPoint(m_InverseMatrix, m_AbsoluteMousePosition));
    // For a scroll wheel event the delta is the scroll amount, which a pointer difference would
    // overwrite.
    if (event.type != kGUIScrollWheel)
        event.delta = Subtract(event.mousePosition, Clip(m_PreviousAbsoluteMousePosition));
    // The visible part in content coordinates: a scroll of -20 means that the first 20 units are
    // hidden, so it starts at 20.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height);
    if (event.type == kGUIRepaint && IsGfxDeviceCreated())
        LoadDeviceClip(top);
}

void GUIClipState::LoadDeviceClip(const ClipStackEntry& top)
{
    const Rectf& r = top.physicalRect;
    // Adding 0.5 before the floor rounds to the nearest whole pixel, so clip edges do not fall
    // between pixels.
    const float px = std::floor(r.x - top.renderOffset.x + 0.5f);
    const float py = std::floor(r.y - top.renderOffset.y + 0.5f);
    const float pw = float(int(std::max(r.width, 0.0f) + 0.5f));
    const float ph = float(int(std::max(r.height, 0.0f) + 0.5f));
    float targetWidth;
    float targetHeight;
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        targetWidth = float(active->GetWidth());
        targetHeight = float(active->GetHeight());
    }
    else
    {
        targetWidth = float(GetScreenManager().GetWidth());
        targetHeight = float(GetScreenManager().GetHeight());
    }
    // The sizes are divisors below, so an empty target ends the work before any device state
    // changes.
    if (targetWidth <= 0.0f || targetHeight <= 0.0f)
        return;
    // The clip's share of the target on each axis: 400 pixels of an 800 pixel target give 0.5.
    const Vector2f k(pw / targetWidth, ph / targetHeight);
    const Vector2f q = GUIMatrixTransformPoint(m_Matrix, Vector2f(px, py));
    Matrix4x4f a;
    a.SetIdentity();
    a.Get(0, 0) = k.x;
    a.Get(1, 1) = k.y;
    a.Get(0, 3) = q.x * k.x;
    a.Get(1, 3) = q.y * k.y;
    GfxDevice& device = GetGfxDevice();
    // The whole target, in the target's own orientation as the cameras set theirs.
    SetGLViewport(Rectf(0.0f, 0.0f, targetWidth, targetHeight));
    const Vector2f o = GUIMatrixTransformPoint(m_Matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
    const float left = o.x * k.x;
    const float top_ = o.y * k.y;
    const float right = left + std::floor(r.width + 0.5f);
    const float bottom = top_ + std::floor(r.height + 0.5f);
    Matrix4x4f projection;
    // Bottom is the larger value, so y grows downwards as in GUI coordinates.
    projection.SetOrtho(left, right, bottom, top_, -1.0f, 100.0f);
    projection.MultiplyInPlace(a);
    projection.MultiplyInPlace(m_Matrix);
    if (device.UsesHalfTexelOffset())
    {
        // Elements 12 and 13 hold the translation and 0 and 5 the axis scales, so this shifts the
        // output by half a unit towards smaller x and y.
        projection.GetPtr()[12] -= 0.5f * projection.GetPtr()[0];
        projection.GetPtr()[13] -= 0.5f * projection.GetPtr()[5];
    }
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The projection already contains the GUI matrix, so view and world must be identity, or
    // earlier transforms would be applied on top.
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
    // Relies on Apply having set m_VisibleRect for this entry before the call.
    SetGUIClipRect(m_VisibleRect);
}
