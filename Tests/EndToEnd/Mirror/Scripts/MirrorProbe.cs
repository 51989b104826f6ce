using System.Globalization;
using System.Text;
using KorvaEngine;

// Watches the mirror for check_mirror.py. Its frames are counted from the first, as the mirror
// counts its own. Frames 1-13: the main camera moves every frame, so a frame whose reflection
// rendered leaves a new projection matrix on the mirror's material. Then the camera rests for the
// screenshots (the plane scaled 0.6, 1, 0.6, from frame 30 0.6 on every axis), and the probe logs
// the reflection camera's matrices, disables and re-enables the mirror, changes its texture
// size, and breaks the reflection camera (its skybox removed while the main camera clears to
// its skybox) for a few frames before mending it.
public class MirrorProbe : MonoBehaviour
{
    const string CameraNameStart = "Mirror Refl Camera id";

    public MirrorReflection mirror;
    public Camera mainCamera;
    public Camera sideCamera;

    int frame = 0;
    Matrix4x4 lastMatrix = Matrix4x4.zero;
    Vector3 home;
    Texture heldTexture;

    Material MirrorMaterial
    {
        get { return mirror.GetComponent<Renderer>().sharedMaterial; }
    }

    static string Format(Matrix4x4 m)
    {
        var text = new StringBuilder();
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                text.Append(' ').Append(m[row, column].ToString("R", CultureInfo.InvariantCulture));
        return text.ToString();
    }

    static Camera[] ReflectionCameras()
    {
        var found = new System.Collections.Generic.List<Camera>();
        foreach (Object seen in Resources.FindObjectsOfTypeAll(typeof(Camera)))
        {
            Camera camera = seen as Camera;
            if (camera != null && camera.name.StartsWith(CameraNameStart))
                found.Add(camera);
        }
        return found.ToArray();
    }

    // Logs the frame before this one when the reflection rendered in it.
    void NoteRender()
    {
        Matrix4x4 now = MirrorMaterial.GetMatrix("_ProjMatrix");
        if (now != lastMatrix)
            Debug.Log("Mirror: rendered at " + (frame - 1));
        lastMatrix = now;
    }

    void Start()
    {
        home = mainCamera.transform.position;
        lastMatrix = MirrorMaterial.GetMatrix("_ProjMatrix");
    }

    void LateUpdate()
    {
        frame += 1;
        if (frame <= 13)
        {
            NoteRender();
            mainCamera.transform.position = home + new Vector3(0.01f * frame, 0f, 0f);
            if (frame == 13)
            {
                mainCamera.transform.position = home;
                mirror.framesBetweenRenders = 0;
            }
        }
        else if (frame == 20)
        {
            Camera[] reflections = ReflectionCameras();
            foreach (Camera reflection in reflections)
            {
                string source = reflection.name.EndsWith(" " + mainCamera.GetInstanceID()) ? "main"
                    : reflection.name.EndsWith(" " + sideCamera.GetInstanceID()) ? "side" : "other";
                Debug.Log("Mirror: reflection camera for " + source + " hidden " + (int)reflection.gameObject.hideFlags
                          + " enabled " + reflection.enabled);
                Debug.Log("Mirror: reflection worldToCamera" + Format(reflection.worldToCameraMatrix));
                Debug.Log("Mirror: reflection projection" + Format(reflection.projectionMatrix));
            }
            Debug.Log("Mirror: main worldToCamera" + Format(mainCamera.worldToCameraMatrix));
            Debug.Log("Mirror: main projection" + Format(mainCamera.projectionMatrix));
            heldTexture = MirrorMaterial.GetTexture("_ReflectionTex");
            RenderTexture target = heldTexture as RenderTexture;
            Debug.Log("Mirror: texture " + (target != null ? target.width + "x" + target.height : "none"));
        }
        else if (frame == 30)
        {
            // The plane stays 6 x 6 and flat, now under a uniform scale: the second screenshot's.
            mirror.transform.localScale = new Vector3(0.6f, 0.6f, 0.6f);
        }
        else if (frame == 40)
        {
            mirror.enabled = false;
            Debug.Log("Mirror: disabled, reflection cameras " + ReflectionCameras().Length + ", texture destroyed " + (heldTexture == null));
        }
        else if (frame == 41)
        {
            mirror.enabled = true;
        }
        else if (frame == 45)
        {
            Texture again = MirrorMaterial.GetTexture("_ReflectionTex");
            Debug.Log("Mirror: enabled again, reflection cameras " + ReflectionCameras().Length + ", new texture "
                      + (again != null && again != heldTexture));
            heldTexture = again;
            mirror.textureSize = 128;
        }
        else if (frame == 47)
        {
            RenderTexture resized = MirrorMaterial.GetTexture("_ReflectionTex") as RenderTexture;
            Debug.Log("Mirror: resized to " + (resized != null ? resized.width + "x" + resized.height : "none")
                      + ", old texture destroyed " + (heldTexture == null));
        }
        else if (frame == 50)
        {
            Camera[] reflections = ReflectionCameras();
            if (reflections.Length == 1)
                DestroyImmediate(reflections[0].GetComponent<Skybox>());
            mainCamera.clearFlags = CameraClearFlags.Skybox;
            Debug.Log("Mirror: reflection camera broken");
        }
        else if (frame == 55)
        {
            Camera[] reflections = ReflectionCameras();
            if (reflections.Length == 1)
                reflections[0].gameObject.AddComponent<Skybox>();
            mainCamera.clearFlags = CameraClearFlags.SolidColor;
            Debug.Log("Mirror: reflection camera mended");
            lastMatrix = MirrorMaterial.GetMatrix("_ProjMatrix");
        }
        else if (frame > 55 && frame <= 60)
        {
            NoteRender();
            mainCamera.transform.position = home + new Vector3(0f, 0.01f * (frame - 55), 0f);
        }
    }
}
