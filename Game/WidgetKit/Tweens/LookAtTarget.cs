using KorvaEngine;

// Turns smoothly to face the target.
public class LookAtTarget : MonoBehaviour
{
    public Transform target;
    public float speed = 8f;

    Transform mTrans;

    void Start()
    {
        mTrans = transform;
    }

    void LateUpdate()
    {
        if (target == null)
            return;
        Vector3 dir = target.position - mTrans.position;
        if (dir.magnitude > 0.001f)
            mTrans.rotation = Quaternion.Slerp(mTrans.rotation, Quaternion.LookRotation(dir), Mathf.Clamp01(speed * Time.deltaTime));
    }
}
