using KorvaEngine;

// Where an equipped item's model is shown.
public class InvAttachmentPoint : MonoBehaviour
{
    public InvBaseItem.Slot slot;

    GameObject mPrefab;
    GameObject mChild;

    public GameObject Attach(GameObject prefab)
    {
        if (mPrefab != prefab)
        {
            mPrefab = prefab;
            if (mChild != null)
                Destroy(mChild);
            if (mPrefab != null)
            {
                Transform t = transform;
                mChild = Instantiate(mPrefab, t.position, t.rotation) as GameObject;
                if (mChild != null)
                {
                    Transform ct = mChild.transform;
                    ct.parent = t;
                    ct.localPosition = Vector3.zero;
                    ct.localRotation = Quaternion.identity;
                    ct.localScale = Vector3.one;
                }
            }
            else
            {
                mChild = null;
            }
        }
        return mChild;
    }
}
