#pragma once
// The clip stack of one GUI call: nested groups, scroll views and windows in screen coordinates,
// the GUI matrix, and the conversions between screen space and the top clip's space. It keeps the
// current event's pointer in the top clip's space and, on Repaint, points the device at the clip.
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

struct EventRecord;

struct ClipStackEntry
{
    Rectf physicalRect;          // screen coordinates before the matrix, cut to the parent's
    Rectf screenRect;            // as pushed, in the parent's coordinates
    Vector2f scrollOffset;       // reduced by what was cut away on the left and top
    Vector2f globalScrollOffset; // the parent's plus scrollOffset
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    GUIClipState();

    void BeginOnGUI(EventRecord& event);
    void EndOnGUI(EventRecord& event);
    // After a GUI method ended by an exception.
    void EndThroughException() { m_Entries.clear(); }
    void Push(EventRecord& event, const Rectf& rect, Vector2f scrollOffset, const Vector2f& renderOffset, bool resetOffset);
    void Pop(EventRecord& event);
    void Reapply(EventRecord& event);
    // False (logged, nothing changed) for a matrix that cannot be inverted.
    bool SetMatrix(EventRecord& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }

    Vector2f Unclip(const Vector2f& point) const;
    Vector2f Clip(const Vector2f& point) const;
    Rectf Unclip(const Rectf& rect) const;
    Rectf Clip(const Rectf& rect) const;
    Rectf GetTopRect() const;
    Rectf GetTopmostRect() const;

    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool GetEnabled() const { return m_PointerInside; }
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    size_t GetCount() const { return m_Entries.size(); }
    const ClipStackEntry& GetTop() const { return m_Entries.back(); }

private:
    void Apply(EventRecord& event);
    void LoadDeviceClip(const ClipStackEntry& top);

    std::vector<ClipStackEntry> m_Entries;  // keeps its capacity between calls
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_PreviousAbsoluteMousePosition;
    Rectf m_VisibleRect;
    bool m_PointerInside = false;
};

// The GUI's projective point transform: (0, 0) when w is nearly 0.
Vector2f GUIMatrixTransformPoint(const Matrix4x4f& matrix, const Vector2f& point);
// x <= px < x + width and y <= py < y + height; NaN is never inside.
inline bool GUIRectContains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}
