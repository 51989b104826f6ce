using KorvaEngine;

// Keeps its object one unit in front of the camera under the finger while a touch is held; it
// starts following the frame after the touch began and stops on the first frame without a touch.
public class TouchFollower : MonoBehaviour
{
    public Camera viewCamera;
    public Component target;
    public Transform targetTransform;
    public bool following;

    void Awake()
    {
        target = GetComponent<Transform>();
        targetTransform = target.transform;
        if (viewCamera == null)
            viewCamera = Camera.main;
    }

    void Update()
    {
        if (!following && TouchInput.AnyTouchBegan())
        {
            following = true;
        }
        else if (following && !TouchInput.IsTouching())
        {
            following = false;
        }
        else if (following && viewCamera != null)
        {
            Vector3 position = TouchInput.GetTouchPosition();
            position.z = 1f;
            targetTransform.position = viewCamera.ScreenToWorldPoint(position);
        }
    }

    public void BeginFollow()
    {
        following = true;
    }

    public void EndFollow()
    {
        following = false;
    }
}
