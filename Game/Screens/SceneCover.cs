using System.Collections.Generic;
using KorvaEngine;

// On a sliced sprite whose middle is opaque (its atlas sprite's texels all of full alpha, as the
// atlas's "frame" is): while the sprite is drawn at full alpha by a camera that draws after the
// main camera, the scene under its middle cannot show, and the main camera's SceneCoverPass keeps
// it from being shaded. Drawing the same picture with fewer pixels is its whole effect.
public class SceneCover : MonoBehaviour
{
    // The pixels kept off each side of the middle's rectangle: the overlay's own rounding of the
    // same corners, with room to spare.
    const float Inset = 2f;

    static readonly List<SceneCover> sEnabled = new List<SceneCover>();
    // Every cull asks each cover: one scratch for the corners (main thread only).
    static readonly Vector3[] sCorners = new Vector3[4];
    // Each layer's overlay camera, held while it is there, active and sees the layer: the look-up
    // walks every object, and every cull asks.
    static readonly Camera[] sOverlays = new Camera[32];
    UISprite mSprite;
    SceneCoverPass mPass;
    // The frame the cover was enabled in: a widget shown again joins its panel at its next update,
    // so in that frame its panel may not draw it (shown late, after the widgets' updates).
    int mEnabledFrame;

    public static List<SceneCover> enabledCovers { get { return sEnabled; } }

    void OnEnable()
    {
        mSprite = GetComponent<UISprite>();
        mEnabledFrame = Time.frameCount;
        if (mSprite == null)
            Debug.LogWarning("SceneCover on " + name + " has no sprite to cover with");
        sEnabled.Add(this);
    }

    // The main camera may come after the overlay (or change with the level): looked for until found.
    void LateUpdate()
    {
        if (mPass == null)
            mPass = SceneCoverPass.AddToMainCamera();
    }

    void OnDisable()
    {
        sEnabled.Remove(this);
    }

    static Camera OverlayCamera(int layer)
    {
        Camera held = sOverlays[layer];
        if (held == null || !held.gameObject.activeInHierarchy || (held.cullingMask & (1 << layer)) == 0)
            sOverlays[layer] = held = UITools.FindCameraSeeingLayer(layer);
        return held;
    }

    // The screen rectangle, in pixels, that the sprite's opaque middle covers for a scene drawn by
    // sceneCamera this frame; false while it covers nothing (hidden, just shown, faded, clipped, turned,
    // drawn first).
    public bool GetCoveredRect(Camera sceneCamera, out Rect covered)
    {
        covered = new Rect();
        UISprite sprite = mSprite;
        // Asked before the sprite's panel: reading it would enter the sprite into the panel mid-frame.
        if (Time.frameCount <= mEnabledFrame || sprite == null || !sprite.enabled || !gameObject.activeInHierarchy ||
            sprite.type != UISprite.Type.Sliced || !sprite.isVisible || sprite.finalAlpha < 1f || sprite.panel == null ||
            !sprite.panel.enabled || sprite.panel.clipping != UIDrawCall.Clipping.None)
            return false;
        // Nine quads, the middle one fifth (the fill's column-major order); eight when the middle is left out.
        BetterList<Vector3> verts = sprite.geometry.verts;
        if (verts.size != 36)
            return false;
        Camera overlay = OverlayCamera(gameObject.layer);
        // The overlay must draw later onto the same screen, and clear the depth the cover leaves there.
        if (overlay == null || overlay == sceneCamera || !overlay.enabled || overlay.depth <= sceneCamera.depth ||
            overlay.clearFlags == CameraClearFlags.Nothing || overlay.targetTexture != null || sceneCamera.targetTexture != null)
            return false;
        Transform t = sprite.cachedTransform;
        Vector3[] corners = sCorners;
        for (int i = 0; i < 4; ++i)
            corners[i] = overlay.WorldToScreenPoint(t.TransformPoint(verts[16 + i]));
        float xMin = corners[0].x, xMax = xMin, yMin = corners[0].y, yMax = yMin;
        for (int i = 1; i < 4; ++i)
        {
            xMin = Mathf.Min(xMin, corners[i].x);
            xMax = Mathf.Max(xMax, corners[i].x);
            yMin = Mathf.Min(yMin, corners[i].y);
            yMax = Mathf.Max(yMax, corners[i].y);
        }
        // A turned or skewed middle is no upright rectangle: its corners must be the box's four.
        int seen = 0;
        for (int i = 0; i < 4; ++i)
        {
            int column = Near(corners[i].x, xMin) ? 0 : Near(corners[i].x, xMax) ? 1 : -1;
            int row = Near(corners[i].y, yMin) ? 0 : Near(corners[i].y, yMax) ? 2 : -1;
            if (column < 0 || row < 0)
                return false;
            seen |= 1 << (column + row);
        }
        if (seen != 15)
            return false;
        xMin = Mathf.Ceil(xMin) + Inset;
        yMin = Mathf.Ceil(yMin) + Inset;
        xMax = Mathf.Floor(xMax) - Inset;
        yMax = Mathf.Floor(yMax) - Inset;
        if (xMax <= xMin || yMax <= yMin)
            return false;
        covered = new Rect(xMin, yMin, xMax - xMin, yMax - yMin);
        return true;
    }

    static bool Near(float a, float b)
    {
        return Mathf.Abs(a - b) < 0.01f;
    }
}
