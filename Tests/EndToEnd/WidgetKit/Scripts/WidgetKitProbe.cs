using KorvaEngine;

// On the level's camera: springs a widget to each tap, and logs the spring's clock and position
// every frame and the kit's draw calls after every rendering of the camera.
public class WidgetKitProbe : MonoBehaviour
{
    const float SpringStrength = 4f;

    public UITexture spring;
    SpringPosition mSpring;
    float mLoggedTime = -1f;

    void Update()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.phase != TouchPhase.Began)
                continue;
            Vector3 world = camera.ScreenToWorldPoint(new Vector3(touch.position.x, touch.position.y, 100f));
            Transform t = spring.cachedTransform;
            Vector3 target = t.parent.InverseTransformPoint(world);
            target.z = t.localPosition.z;
            Debug.Log("probe tap frame " + Time.frameCount + " from " + Format(t.localPosition) + " to " + Format(target));
            mSpring = SpringPosition.Begin(spring.gameObject, target, SpringStrength);
            mSpring.ignoreTimeScale = true;
        }
    }

    void LateUpdate()
    {
        // A line for each step the spring's clock took.
        if (mSpring != null && mSpring.realTime != mLoggedTime)
        {
            mLoggedTime = mSpring.realTime;
            Debug.Log("probe spring frame " + Time.frameCount + " time " + mSpring.realTime.ToString("R") +
                      " delta " + mSpring.realTimeDelta.ToString("R") + " at " + Format(spring.cachedTransform.localPosition));
        }
    }

    void OnPostRender()
    {
        int drawCalls = 0;
        Object[] found = FindObjectsOfType(typeof(UIDrawCall));
        for (int i = 0; i < found.Length; ++i)
        {
            var dc = (UIDrawCall)found[i];
            MeshFilter filter = dc.GetComponent<MeshFilter>();
            Renderer drawn = dc.renderer;
            if (filter != null && filter.sharedMesh != null && filter.sharedMesh.vertexCount > 0 && drawn != null && drawn.enabled)
                drawCalls += drawn.sharedMaterials.Length;
        }
        Debug.Log("probe drawcalls frame " + Time.frameCount + " " + drawCalls);
    }

    static string Format(Vector3 v)
    {
        return v.x.ToString("R") + " " + v.y.ToString("R");
    }
}
