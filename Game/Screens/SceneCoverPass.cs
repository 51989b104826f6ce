using System.Collections.Generic;
using KorvaEngine;

// On the main camera: before each of its culls, a depth-only mesh at its near plane over the
// rectangles the enabled SceneCovers hide this frame, drawn ahead of the scene (the cover shader's
// background queue), so the scene's pixels there fail the depth test instead of being lit and
// shaded under an opaque panel. Emptied after this camera's render, so no other camera draws it.
// A mesh renderer whose whole screen box lies under one rectangle cannot show at all: it is taken
// out of the culling scene for this frame (its passes and its lights' passes, its vertices too) by
// switching it off and on again at once, so it reads enabled throughout and a script's own switch
// stands; it comes back with the next frame's renderer update, before any camera culls.
public class SceneCoverPass : MonoBehaviour
{
    const string ShaderName = "Game/Scene Cover";
    // Renderers made since the last look are drawn as usual until the next one.
    const int CandidateFrames = 30;

    Camera mCamera;
    MeshRenderer mRenderer;
    Mesh mMesh;
    readonly List<Rect> mRects = new List<Rect>();
    Vector3[] mVertices = new Vector3[0];
    int[] mTriangles = new int[0];
    bool mReported;
    readonly List<Renderer> mCandidates = new List<Renderer>();
    int mCandidatesFrame = -1;
    // Each candidate's screen box as last projected, with the world box and the camera it was
    // projected from: most of the scene stands still under a still camera, and a projection is
    // eight of the engine's calls.
    readonly List<ProjectedBox> mProjected = new List<ProjectedBox>();
    Matrix4x4 mWorldToCamera, mProjection;
    Rect mPixelRect;
    float mNear;
    int mView = -1;
    // Per cull: the layers some light casting shadows lights (known, shadowed), and those a camera
    // drawing after this one sees.
    int mShadowKnown, mShadowed, mSeenLater;
    static readonly LightType[] sLightTypes = { LightType.Spot, LightType.Directional, LightType.Point, LightType.Area };
    static readonly Vector3[] sBoxCorners = new Vector3[8];
    static readonly Dictionary<System.Type, bool> sWatchesVisibility = new Dictionary<System.Type, bool>();

    struct ProjectedBox
    {
        public int view;
        public Vector3 center, extents;
        public bool inFront;
        public Rect box;
    }

    // The main camera's pass, added on first call; null without a main camera.
    public static SceneCoverPass AddToMainCamera()
    {
        Camera main = Camera.main;
        if (main == null)
            return null;
        SceneCoverPass pass = main.GetComponent<SceneCoverPass>();
        return pass != null ? pass : main.gameObject.AddComponent<SceneCoverPass>();
    }

    void OnPreCull()
    {
        if (mCamera == null)
            mCamera = GetComponent<Camera>();
        mRects.Clear();
        List<SceneCover> covers = SceneCover.enabledCovers;
        for (int i = 0; i < covers.Count; ++i)
        {
            Rect rect;
            if (covers[i] != null && covers[i].GetCoveredRect(mCamera, out rect))
                mRects.Add(rect);
        }
        if (mRects.Count == 0 || !MakeCover())
            return;
        // Between the near plane and anything the camera can draw.
        float depth = mCamera.nearClipPlane * 1.5f;
        Transform own = mCamera.transform;
        // Culled every frame: the arrays are kept while the number of rectangles stays.
        if (mVertices.Length != mRects.Count * 4)
        {
            mVertices = new Vector3[mRects.Count * 4];
            mTriangles = new int[mRects.Count * 6];
        }
        Vector3[] vertices = mVertices;
        int[] triangles = mTriangles;
        for (int i = 0; i < mRects.Count; ++i)
        {
            Rect r = mRects[i];
            vertices[4 * i] = own.InverseTransformPoint(mCamera.ScreenToWorldPoint(new Vector3(r.xMin, r.yMin, depth)));
            vertices[4 * i + 1] = own.InverseTransformPoint(mCamera.ScreenToWorldPoint(new Vector3(r.xMin, r.yMax, depth)));
            vertices[4 * i + 2] = own.InverseTransformPoint(mCamera.ScreenToWorldPoint(new Vector3(r.xMax, r.yMax, depth)));
            vertices[4 * i + 3] = own.InverseTransformPoint(mCamera.ScreenToWorldPoint(new Vector3(r.xMax, r.yMin, depth)));
            triangles[6 * i] = 4 * i;
            triangles[6 * i + 1] = 4 * i + 1;
            triangles[6 * i + 2] = 4 * i + 2;
            triangles[6 * i + 3] = 4 * i;
            triangles[6 * i + 4] = 4 * i + 2;
            triangles[6 * i + 5] = 4 * i + 3;
        }
        mMesh.Clear();
        mMesh.vertices = vertices;
        mMesh.triangles = triangles;
        mMesh.RecalculateBounds();
        LeaveOutCovered();
    }

    // A frame without covers keeps it empty.
    void OnPostRender()
    {
        if (mMesh != null)
            mMesh.Clear();
    }

    void OnDestroy()
    {
        if (mMesh != null)
            Destroy(mMesh);
        if (mRenderer != null)
        {
            Destroy(mRenderer.sharedMaterial);
            Destroy(mRenderer.gameObject);
        }
    }

    // The cover's object, a child of the camera on its own layer; false when the shader is missing.
    bool MakeCover()
    {
        if (mRenderer != null)
            return true;
        Shader shader = Shader.Find(ShaderName);
        if (shader == null)
        {
            if (!mReported)
                Debug.LogError("SceneCoverPass: the shader \"" + ShaderName + "\" is missing; the scene under the overlay is drawn whole");
            mReported = true;
            return false;
        }
        var cover = new GameObject("Scene Cover");
        cover.layer = gameObject.layer;
        cover.transform.parent = mCamera.transform;
        cover.transform.localPosition = Vector3.zero;
        cover.transform.localRotation = Quaternion.identity;
        cover.transform.localScale = Vector3.one;
        mMesh = new Mesh();
        mMesh.name = "Scene Cover";
        cover.AddComponent<MeshFilter>().sharedMesh = mMesh;
        mRenderer = cover.AddComponent<MeshRenderer>();
        mRenderer.sharedMaterial = new Material(shader);
        mRenderer.castShadows = false;
        mRenderer.receiveShadows = false;
        return true;
    }

    void LeaveOutCovered()
    {
        int frame = Time.frameCount;
        if (mCandidatesFrame < 0 || frame < mCandidatesFrame || frame - mCandidatesFrame >= CandidateFrames)
            FindCandidates(frame);
        mShadowKnown = 0;
        mShadowed = 0;
        mSeenLater = LayersSeenLater();
        int mask = mCamera.cullingMask;
        float near = mCamera.nearClipPlane;
        NoteView(near);
        for (int i = 0; i < mCandidates.Count; ++i)
        {
            Renderer candidate = mCandidates[i];
            if (candidate == null || !candidate.enabled)
                continue;
            GameObject go = candidate.gameObject;
            int layer = 1 << go.layer;
            if ((mask & layer) == 0 || (mSeenLater & layer) != 0 || !go.activeInHierarchy)
                continue;
            // A hidden caster may still throw its shadow where it shows.
            if (candidate.castShadows && Shadowed(go.layer))
                continue;
            Rect box;
            if (!ProjectedScreenBox(i, candidate.bounds, near, out box))
                continue;
            for (int r = 0; r < mRects.Count; ++r)
            {
                Rect covered = mRects[r];
                if (box.xMin >= covered.xMin && box.xMax <= covered.xMax && box.yMin >= covered.yMin && box.yMax <= covered.yMax)
                {
                    // A script or an animation added since the candidates were found counts at once.
                    if (WatchesVisibility(go) || Animated(candidate.transform))
                        break;
                    // Out of the scene until the next renderer update, enabled all the while.
                    candidate.enabled = false;
                    candidate.enabled = true;
                    break;
                }
            }
        }
    }

    // The layers of the cameras that draw to the screen after this one in this frame: the render walk
    // goes in the order of allCameras' screen cameras, and what this frame takes out they would miss.
    int LayersSeenLater()
    {
        Camera[] cameras = Camera.allCameras;
        int seen = 0;
        bool after = false;
        for (int i = 0; i < cameras.Length; ++i)
        {
            Camera other = cameras[i];
            if (other == mCamera)
                after = true;
            else if (after && other.targetTexture == null)
                seen |= other.cullingMask;
        }
        // Not in the walk (a script's own render): every later camera of the frame may see it.
        return after ? seen : ~0;
    }

    // Whether a light now lighting the layer casts shadows: looked up at every cull, so a light made
    // or switched on in this frame counts in it.
    bool Shadowed(int layer)
    {
        int bit = 1 << layer;
        if ((mShadowKnown & bit) == 0)
        {
            mShadowKnown |= bit;
            for (int t = 0; t < sLightTypes.Length && (mShadowed & bit) == 0; ++t)
            {
                Light[] lights = Light.GetLights(sLightTypes[t], layer);
                for (int i = 0; i < lights.Length; ++i)
                {
                    if (lights[i].shadows != LightShadows.None)
                    {
                        mShadowed |= bit;
                        break;
                    }
                }
            }
        }
        return (mShadowed & bit) != 0;
    }

    // What the engine projects a world point by (the camera's view and projection matrices, its
    // inverse view among them, and its pixel rectangle) and the near plane the corners are held to:
    // a new view when any of it changed.
    void NoteView(float near)
    {
        Matrix4x4 worldToCamera = mCamera.worldToCameraMatrix;
        Matrix4x4 projection = mCamera.projectionMatrix;
        Rect pixelRect = mCamera.pixelRect;
        if (mView >= 0 && Same(worldToCamera, mWorldToCamera) && Same(projection, mProjection) &&
            pixelRect.x == mPixelRect.x && pixelRect.y == mPixelRect.y && pixelRect.width == mPixelRect.width &&
            pixelRect.height == mPixelRect.height && near == mNear)
            return;
        mWorldToCamera = worldToCamera;
        mProjection = projection;
        mPixelRect = pixelRect;
        mNear = near;
        if (mView == int.MaxValue)
        {
            mView = 0;
            for (int i = 0; i < mProjected.Count; ++i)
                mProjected[i] = new ProjectedBox { view = -1 };
        }
        else
            ++mView;
    }

    // Exact: a NaN never matches, so such a view is always new.
    static bool Same(Matrix4x4 a, Matrix4x4 b)
    {
        for (int i = 0; i < 16; ++i)
        {
            if (!(a[i] == b[i]))
                return false;
        }
        return true;
    }

    static bool Same(Vector3 a, Vector3 b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    // The candidate's screen box, projected again only when its world box or the view moved.
    bool ProjectedScreenBox(int candidate, Bounds bounds, float near, out Rect box)
    {
        ProjectedBox last = mProjected[candidate];
        Vector3 center = bounds.center, extents = bounds.extents;
        if (last.view != mView || !Same(center, last.center) || !Same(extents, last.extents))
        {
            last.view = mView;
            last.center = center;
            last.extents = extents;
            last.inFront = ScreenBox(bounds, near, out last.box);
            mProjected[candidate] = last;
        }
        box = last.box;
        return last.inFront;
    }

    // The screen box of a world box wholly in front of the near plane; false when any corner is not.
    bool ScreenBox(Bounds bounds, float near, out Rect box)
    {
        box = new Rect();
        Vector3 min = bounds.min, max = bounds.max;
        Vector3[] corners = sBoxCorners;
        for (int i = 0; i < 8; ++i)
            corners[i] = new Vector3((i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y, (i & 4) != 0 ? max.z : min.z);
        float xMin = float.MaxValue, yMin = float.MaxValue, xMax = float.MinValue, yMax = float.MinValue;
        for (int i = 0; i < 8; ++i)
        {
            Vector3 p = mCamera.WorldToScreenPoint(corners[i]);
            if (!(p.z >= near))
                return false;
            xMin = Mathf.Min(xMin, p.x);
            xMax = Mathf.Max(xMax, p.x);
            yMin = Mathf.Min(yMin, p.y);
            yMax = Mathf.Max(yMax, p.y);
        }
        // NaN corners fail every containment test above but not Min and Max: refused here.
        if (!(xMin <= xMax) || !(yMin <= yMax))
            return false;
        box = new Rect(xMin, yMin, xMax - xMin, yMax - yMin);
        return true;
    }

    // The mesh renderers that may be left out: not the cover's own, none whose objects watch their
    // visibility (their scripts would hear them go and come back), none an animation culls by them.
    void FindCandidates(int frame)
    {
        mCandidatesFrame = frame;
        mCandidates.Clear();
        mProjected.Clear();
        Object[] found = FindObjectsOfType(typeof(MeshRenderer));
        for (int i = 0; i < found.Length; ++i)
        {
            var candidate = (Renderer)found[i];
            if (candidate != mRenderer && !WatchesVisibility(candidate.gameObject) && !Animated(candidate.transform))
            {
                mCandidates.Add(candidate);
                mProjected.Add(new ProjectedBox { view = -1 });
            }
        }
    }

    static bool Animated(Transform t)
    {
        for (; t != null; t = t.parent)
        {
            if (t.GetComponent(typeof(Animation)) != null || t.GetComponent(typeof(Animator)) != null)
                return true;
        }
        return false;
    }

    // The engine finds a message in the script's class or any base, private ones too.
    static bool DeclaresVisibilityMessage(System.Type type)
    {
        const System.Reflection.BindingFlags declared = System.Reflection.BindingFlags.Instance |
            System.Reflection.BindingFlags.Public | System.Reflection.BindingFlags.NonPublic |
            System.Reflection.BindingFlags.DeclaredOnly;
        for (; type != null && type != typeof(MonoBehaviour); type = type.BaseType)
        {
            System.Reflection.MethodInfo[] methods = type.GetMethods(declared);
            for (int i = 0; i < methods.Length; ++i)
            {
                string name = methods[i].Name;
                if (name == "OnBecameVisible" || name == "OnBecameInvisible" || name == "OnWillRenderObject")
                    return true;
            }
        }
        return false;
    }

    static bool WatchesVisibility(GameObject go)
    {
        Component[] scripts = go.GetComponents(typeof(MonoBehaviour));
        for (int i = 0; i < scripts.Length; ++i)
        {
            if (scripts[i] == null)
                continue;
            System.Type type = scripts[i].GetType();
            bool watches;
            if (!sWatchesVisibility.TryGetValue(type, out watches))
            {
                watches = DeclaresVisibilityMessage(type);
                sWatchesVisibility[type] = watches;
            }
            if (watches)
                return true;
        }
        return false;
    }
}
