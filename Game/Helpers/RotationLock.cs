using KorvaEngine;

// Keeps the world orientation the object started with, whatever its parents do.
public class RotationLock : MonoBehaviour
{
    Transform cachedTransform;
    Quaternion lockedRotation;

    void Start()
    {
        cachedTransform = transform;
        lockedRotation = cachedTransform.rotation;
    }

    void Update()
    {
        if (cachedTransform == null)
            return;
        cachedTransform.rotation = lockedRotation;
    }
}
