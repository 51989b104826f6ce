using KorvaEngine;

// Turns the object about its local axes, through its rigidbody in the physics steps when it has one.
public class Spin : MonoBehaviour
{
    public Vector3 rotationsPerSecond = new Vector3(0f, 0.1f, 0f);

    Rigidbody mRb;
    Transform mTrans;

    void Start()
    {
        mTrans = transform;
        mRb = rigidbody;
    }

    void Update()
    {
        if (mRb == null)
            ApplyDelta(Time.deltaTime);
    }

    void FixedUpdate()
    {
        if (mRb != null)
            ApplyDelta(Time.deltaTime);
    }

    public void ApplyDelta(float delta)
    {
        Quaternion offset = Quaternion.Euler(rotationsPerSecond * delta * 360f);
        if (mRb == null)
            mTrans.rotation = mTrans.rotation * offset;
        else
            mRb.MoveRotation(mRb.rotation * offset);
    }
}
