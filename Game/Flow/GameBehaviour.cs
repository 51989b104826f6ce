using KorvaEngine;

// The base of the game's scene components: cached references to the engine components of its own
// object (fetched again when missing or destroyed), transform and active-state shortcuts, and the
// time functions the game uses instead of the engine's time API.
public class GameBehaviour : MonoBehaviour
{
    GameObject cachedGameObject;
    Transform cachedTransform;
    Rigidbody cachedRigidbody;
    Collider cachedCollider;
    Animation cachedAnimation;

    // The time scale PauseTime found, which ResumeTime puts back.
    static float savedTimeScale;

    public GameObject GetGameObject()
    {
        if (cachedGameObject == null)
            cachedGameObject = gameObject;
        return cachedGameObject;
    }

    public Transform GetTransform()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        return cachedTransform;
    }

    // Null when the object has none; looked up again on every call until it has one.
    public Rigidbody GetRigidbody()
    {
        if (cachedRigidbody == null)
            cachedRigidbody = rigidbody;
        return cachedRigidbody;
    }

    public Collider GetCollider()
    {
        if (cachedCollider == null)
            cachedCollider = collider;
        return cachedCollider;
    }

    public Animation GetAnimation()
    {
        if (cachedAnimation == null)
            cachedAnimation = animation;
        return cachedAnimation;
    }

    public Vector3 GetPosition() { return GetTransform().position; }
    public void SetPosition(Vector3 position) { GetTransform().position = position; }
    public Vector3 GetLocalPosition() { return GetTransform().localPosition; }
    public void SetLocalPosition(Vector3 position) { GetTransform().localPosition = position; }
    public Quaternion GetRotation() { return GetTransform().rotation; }
    public void SetRotation(Quaternion rotation) { GetTransform().rotation = rotation; }

    public bool IsActiveSelf() { return GetGameObject().activeSelf; }
    public bool IsActiveInHierarchy() { return GetGameObject().activeInHierarchy; }
    public void SetActive(bool active) { GetGameObject().SetActive(active); }

    // Scaled game time in seconds.
    public static float GetTime() { return Time.time; }
    // Real seconds since start-up, whatever the time scale.
    public static float GetRealtime() { return Time.realtimeSinceStartup; }
    public static float GetDeltaTime() { return Time.deltaTime; }
    public static float GetFixedDeltaTime() { return Time.fixedDeltaTime; }
    public static float GetTimeScale() { return Time.timeScale; }
    public static float GetElapsed(float since) { return GetTime() - since; }
    public static void SetSlowMotion() { Time.timeScale = 0.1f; }
    public static void SetNormalSpeed() { Time.timeScale = 1f; }
    public static void ResetTimeScale() { Time.timeScale = 1f; }

    public static void PauseTime()
    {
        savedTimeScale = Time.timeScale;
        Time.timeScale = 0f;
    }

    // Only while time stands still, so a scale set since the pause is kept.
    public static void ResumeTime()
    {
        if (Time.timeScale == 0f)
            Time.timeScale = savedTimeScale;
    }

    public static float DaysToSeconds(int days)
    {
        return days * 60 * 60 * 24;
    }
}
