using KorvaEngine;

// A sideways drag turns the target about its parent's vertical axis; the drag never clicks.
public class SpinWithMouse : MonoBehaviour
{
    public Transform target;
    public float speed = 1f;

    Transform mTrans;

    void Start()
    {
        mTrans = transform;
    }

    void OnDrag(Vector2 delta)
    {
        UICamera.currentTouch.clickNotification = UICamera.ClickNotification.None;
        Transform turned = target != null ? target : mTrans;
        turned.localRotation = Quaternion.Euler(0f, -0.5f * delta.x * speed, 0f) * turned.localRotation;
    }
}
