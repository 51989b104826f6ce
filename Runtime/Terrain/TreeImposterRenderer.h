#pragma once
// The pictures of a terrain's tree prototypes that far trees show as billboards: one render
// texture with a slot per prototype, drawn by a hidden orthographic camera from the viewing
// camera's pitch and yaw, and drawn again only when those turn by 0.1 degree or more.
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class Camera;
class RenderTexture;
class TreeDatabase;

class TreeImposterRenderer
{
public:
    static constexpr int kHeight = 256;
    static constexpr int kMaxWidth = 2048;

    struct Layout
    {
        int width = 0;             // the texture's, a power of two
        std::vector<Rectf> areas;  // per prototype, in texture coordinates
    };
    // Slots as wide as each prototype's aspect (at most 1) allows, side by side. No prototypes
    // give width 0 and no areas.
    static Layout ComputeLayout(const std::vector<float>& aspects);
    // Squash (1 - cos pitch) and fade (smoothstep of the pitch from 40 to 90 degrees, at least 0.1).
    static void BillboardParameters(float angleX, float& squash, float& fade);
    // Whether a camera at these angles (radians) sees the pictures drawn at the stored ones.
    static bool SameView(float storedX, float storedY, float x, float y);

    explicit TreeImposterRenderer(TreeDatabase& database);
    ~TreeImposterRenderer();
    TreeImposterRenderer(const TreeImposterRenderer&) = delete;
    TreeImposterRenderer& operator=(const TreeImposterRenderer&) = delete;

    bool IsEnabled() const { return m_Enabled; }
    // Whether the device's render-texture support was on when this was made.
    bool GetRenderTextureMode() const { return m_RenderTextureMode; }
    void UpdateImposters(Camera& camera);
    void GetBillboardParameters(float& squash, float& fade) const { BillboardParameters(m_AngleX, squash, fade); }
    void Invalidate();

    const std::vector<Rectf>& GetAreas() const { return m_Areas; }
    RenderTexture* GetTexture() const { return m_Texture; }
    const Matrix4x4f& GetCameraMatrix() const { return m_CameraMatrix; }
    // Test access: how often the pictures were drawn.
    int GetRedrawCount() const { return m_RedrawCount; }

private:
    void Photograph(int prototype);

    TreeDatabase& m_Database;
    std::vector<Rectf> m_Areas;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    bool m_Enabled = false;
    bool m_RenderTextureMode = false;
    float m_AngleX;
    float m_AngleY;
    Matrix4x4f m_CameraMatrix;
    int m_RedrawCount = 0;
};
