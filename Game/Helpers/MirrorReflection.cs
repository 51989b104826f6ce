using System.Collections;
using KorvaEngine;

// A flat reflective surface: when the main camera is about to draw it, the scene mirrored in the
// surface's plane is rendered into a square texture by a hidden camera, and the surface's
// materials get that texture and the matrix that projects it onto the screen
// (Game/MirrorReflection shader).
public class MirrorReflection : MonoBehaviour
{
    const string TextureProperty = "_ReflectionTex";
    const string MatrixProperty = "_ProjMatrix";
    const string TextureNamePrefix = "__MirrorReflection";
    const string CameraNameStart = "Mirror Refl Camera id";
    const string CameraNameMiddle = " for ";
    // The water layer never shows in a reflection.
    const int ExcludedLayerBit = 1 << 4;

    public bool skipPixelLights = true;
    public int textureSize = 256;
    public float clipPlaneOffset = 0.07f;
    public int framesBetweenRenders = 0;
    public LayerMask reflectedLayers = -1;

    Hashtable camerasBySource = new Hashtable();
    RenderTexture reflectionTarget;
    int targetSizeInUse = 0;
    int frameCounter = 0;
    bool renderDue = false;

    // Set while any mirror renders its reflection, so that a reflection never renders mirrors.
    static bool renderingNow = false;

    void Update()
    {
        frameCounter += 1;
        if (framesBetweenRenders == 0)
            renderDue = true;
        else if (framesBetweenRenders > 0)
            renderDue = frameCounter % (framesBetweenRenders + 1) == 0;
        else
            renderDue = false;
    }

    void OnWillRenderObject()
    {
        Renderer surface = GetComponent<Renderer>();
        if (!enabled || surface == null || surface.sharedMaterial == null || !surface.enabled)
            return;
        Camera current = Camera.current;
        if (current == null || current != Camera.main || !renderDue || renderingNow)
            return;
        if (textureSize < 1)
        {
            Debug.LogWarning("MirrorReflection: " + name + " has texture size " + textureSize + ", nothing is reflected");
            return;
        }

        renderingNow = true;
        int oldPixelLightCount = QualitySettings.pixelLightCount;
        bool revertedBackfacing = false;
        Camera reflectionCamera = null;
        Vector3 oldPos = current.transform.position;
        // Whatever throws on the way (a reflection camera broken from outside, say), the flag,
        // the light count and the face winding are given back: a flag left set stops every mirror.
        try
        {
            PrepareReflectionCamera(current, out reflectionCamera);
            Vector3 pos = transform.position;
            Vector3 normal = transform.up;
            if (skipPixelLights)
                QualitySettings.pixelLightCount = 0;
            CopyCameraSettings(current, reflectionCamera);

            float d = -Vector3.Dot(normal, pos) - clipPlaneOffset;
            Vector4 plane = new Vector4(normal.x, normal.y, normal.z, d);
            Matrix4x4 reflection = Matrix4x4.zero;
            BuildReflectionMatrix(ref reflection, plane);
            Vector3 newPos = reflection.MultiplyPoint(oldPos);
            reflectionCamera.worldToCameraMatrix = current.worldToCameraMatrix * reflection;

            Vector4 clipPlane = PlaneToCameraSpace(reflectionCamera, pos, normal, 1.0f);
            Matrix4x4 projection = current.projectionMatrix;
            MakeObliqueProjection(ref projection, clipPlane);
            reflectionCamera.projectionMatrix = projection;

            reflectionCamera.cullingMask = ~ExcludedLayerBit & reflectedLayers.value;
            reflectionCamera.targetTexture = reflectionTarget;
            GL.SetRevertBackfacing(true);
            revertedBackfacing = true;
            reflectionCamera.transform.position = newPos;
            Vector3 euler = current.transform.eulerAngles;
            reflectionCamera.transform.eulerAngles = new Vector3(0f, euler.y, euler.z);
            reflectionCamera.Render();
            reflectionCamera.transform.position = oldPos;
            GL.SetRevertBackfacing(false);
            revertedBackfacing = false;

            Material[] materials = surface.sharedMaterials;
            foreach (Material material in materials)
            {
                if (material != null && material.HasProperty(TextureProperty))
                    material.SetTexture(TextureProperty, reflectionTarget);
            }

            Matrix4x4 scaleOffset = Matrix4x4.TRS(new Vector3(0.5f, 0.5f, 0.5f), Quaternion.identity, new Vector3(0.5f, 0.5f, 0.5f));
            Matrix4x4 mtx = transform.localToWorldMatrix;
            if (VerticesCarryScale(transform))
            {
                Vector3 scale = transform.lossyScale;
                mtx = mtx * Matrix4x4.Scale(new Vector3(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z));
            }
            mtx = scaleOffset * current.projectionMatrix * current.worldToCameraMatrix * mtx;
            foreach (Material material in materials)
            {
                if (material != null)
                    material.SetMatrix(MatrixProperty, mtx);
            }
        }
        finally
        {
            if (revertedBackfacing)
                GL.SetRevertBackfacing(false);
            if (skipPixelLights)
                QualitySettings.pixelLightCount = oldPixelLightCount;
            renderingNow = false;
        }
    }

    // The engine draws a non-uniformly (or negatively) scaled mesh from a copy whose vertices carry
    // the scale, and a uniformly scaled one from its own vertices under the scaled world matrix.
    // The object-linear coordinates are those vertices, so only the first needs the scale taken
    // out of the projection; taking it out of the second misplaced the reflection.
    static bool VerticesCarryScale(Transform node)
    {
        const float epsilon = 1e-4f;
        for (; node != null; node = node.parent)
        {
            Vector3 s = node.localScale;
            if (Mathf.Abs(s.x - s.y) >= epsilon || Mathf.Abs(s.y - s.z) >= epsilon || s.x < 0f)
                return true;
        }
        return false;
    }

    void OnDisable()
    {
        if (reflectionTarget)
        {
            DestroyImmediate(reflectionTarget);
            reflectionTarget = null;
        }
        foreach (DictionaryEntry entry in camerasBySource)
        {
            Camera reflectionCamera = entry.Value as Camera;
            if (reflectionCamera != null)
                DestroyImmediate(reflectionCamera.gameObject);
        }
        camerasBySource.Clear();
    }

    void PrepareReflectionCamera(Camera current, out Camera reflectionCamera)
    {
        if (!reflectionTarget || targetSizeInUse != textureSize)
        {
            if (reflectionTarget)
                DestroyImmediate(reflectionTarget);
            reflectionTarget = new RenderTexture(textureSize, textureSize, 16);
            reflectionTarget.name = TextureNamePrefix + GetInstanceID();
            reflectionTarget.isPowerOfTwo = true;
            reflectionTarget.hideFlags = HideFlags.DontSave;
            targetSizeInUse = textureSize;
        }

        reflectionCamera = camerasBySource[current] as Camera;
        // A camera destroyed from outside counts as none and is made again.
        if (reflectionCamera == null)
        {
            GameObject holder = new GameObject(CameraNameStart + GetInstanceID() + CameraNameMiddle + current.GetInstanceID(),
                                               typeof(Camera), typeof(Skybox));
            reflectionCamera = holder.GetComponent<Camera>();
            reflectionCamera.enabled = false;
            reflectionCamera.transform.position = transform.position;
            reflectionCamera.transform.rotation = transform.rotation;
            holder.AddComponent("FlareLayer");
            holder.hideFlags = HideFlags.HideAndDontSave;
            camerasBySource[current] = reflectionCamera;
        }
    }

    void CopyCameraSettings(Camera source, Camera target)
    {
        if (target == null)
            return;
        target.clearFlags = source.clearFlags;
        target.backgroundColor = source.backgroundColor;
        if (source.clearFlags == CameraClearFlags.Skybox)
        {
            Skybox sourceSky = source.GetComponent<Skybox>();
            Skybox targetSky = target.GetComponent<Skybox>();
            if (sourceSky == null || sourceSky.material == null)
            {
                targetSky.enabled = false;
            }
            else
            {
                targetSky.enabled = true;
                targetSky.material = sourceSky.material;
            }
        }
        target.farClipPlane = source.farClipPlane;
        target.nearClipPlane = source.nearClipPlane;
        target.orthographic = source.orthographic;
        target.fieldOfView = source.fieldOfView;
        target.aspect = source.aspect;
        target.orthographicSize = source.orthographicSize;
    }

    Vector4 PlaneToCameraSpace(Camera camera, Vector3 pos, Vector3 normal, float side)
    {
        Vector3 offsetPos = pos + normal * clipPlaneOffset;
        Matrix4x4 m = camera.worldToCameraMatrix;
        Vector3 cpos = m.MultiplyPoint(offsetPos);
        Vector3 cnormal = m.MultiplyVector(normal).normalized * side;
        return new Vector4(cnormal.x, cnormal.y, cnormal.z, -Vector3.Dot(cpos, cnormal));
    }

    // Replaces the projection's near plane by the clip plane (camera space), so that nothing
    // behind the mirror shows in the reflection.
    static void MakeObliqueProjection(ref Matrix4x4 projection, Vector4 clipPlane)
    {
        Vector4 q = projection.inverse * new Vector4(SignOf(clipPlane.x), SignOf(clipPlane.y), 1.0f, 1.0f);
        Vector4 c = clipPlane * (2.0f / Vector4.Dot(clipPlane, q));
        projection[2] = c.x - projection[3];
        projection[6] = c.y - projection[7];
        projection[10] = c.z - projection[11];
        projection[14] = c.w - projection[15];
    }

    static void BuildReflectionMatrix(ref Matrix4x4 matrix, Vector4 plane)
    {
        matrix.m00 = 1f - 2f * plane[0] * plane[0];
        matrix.m01 = -2f * plane[0] * plane[1];
        matrix.m02 = -2f * plane[0] * plane[2];
        matrix.m03 = -2f * plane[3] * plane[0];

        matrix.m10 = -2f * plane[1] * plane[0];
        matrix.m11 = 1f - 2f * plane[1] * plane[1];
        matrix.m12 = -2f * plane[1] * plane[2];
        matrix.m13 = -2f * plane[3] * plane[1];

        matrix.m20 = -2f * plane[2] * plane[0];
        matrix.m21 = -2f * plane[2] * plane[1];
        matrix.m22 = 1f - 2f * plane[2] * plane[2];
        matrix.m23 = -2f * plane[3] * plane[2];

        matrix.m30 = 0f;
        matrix.m31 = 0f;
        matrix.m32 = 0f;
        matrix.m33 = 1f;
    }

    static float SignOf(float value)
    {
        if (value > 0.0f)
            return 1.0f;
        if (value < 0.0f)
            return -1.0f;
        return 0.0f;
    }
}
