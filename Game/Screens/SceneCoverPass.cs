using System.Collections.Generic;
using KorvaEngine;

// On the main camera: before each of its culls, a depth-only mesh at its near plane over the
// rectangles the enabled SceneCovers hide this frame, drawn ahead of the scene (the cover shader's
// background queue), so the scene's pixels there fail the depth test instead of being lit and
// shaded under an opaque panel. Emptied after this camera's render, so no other camera draws it.
public class SceneCoverPass : MonoBehaviour
{
    const string ShaderName = "Game/Scene Cover";

    Camera mCamera;
    MeshRenderer mRenderer;
    Mesh mMesh;
    readonly List<Rect> mRects = new List<Rect>();
    Vector3[] mVertices = new Vector3[0];
    int[] mTriangles = new int[0];
    bool mReported;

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
}
