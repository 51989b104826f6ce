using KorvaEngine;

// An example item dragged between containers under a common root; released over no container it
// goes back where it came from.
public class DragDropItem : MonoBehaviour
{
    public GameObject prefab;

    Transform mTrans;
    Transform mParent;
    bool mIsDragging = false;
    bool mSticky = false;

    void Awake()
    {
        mTrans = transform;
    }

    void UpdateTable()
    {
        UITable table = UITools.FindComponentUpwards<UITable>(gameObject);
        if (table != null)
            table.repositionPending = true;
    }

    void Drop()
    {
        Collider col = UICamera.lastHit.collider;
        DragDropContainer container = col != null ? UITools.FindComponentUpwards<DragDropContainer>(col.gameObject) : null;
        if (container != null)
        {
            mTrans.parent = container.transform;
            Vector3 pos = mTrans.localPosition;
            pos.z = 0f;
            mTrans.localPosition = pos;
            Debug.Log("DragDropItem: " + name + " dropped into " + container.name);
        }
        else
        {
            mTrans.parent = mParent;
            Debug.Log("DragDropItem: " + name + " went back to " + (mParent != null ? mParent.name : "the root"));
        }
        UpdateTable();
        UITools.NotifyParentChanged(gameObject);
    }

    void OnDrag(Vector2 delta)
    {
        if (!enabled || UICamera.currentTouchID <= -2)
            return;
        if (!mIsDragging)
        {
            mIsDragging = true;
            mParent = mTrans.parent;
            mTrans.parent = DragDropRoot.root;
            Vector3 pos = mTrans.localPosition;
            pos.z = 0f;
            mTrans.localPosition = pos;
            UITools.NotifyParentChanged(gameObject);
        }
        else
        {
            mTrans.localPosition += (Vector3)delta;
        }
    }

    void OnPress(bool isPressed)
    {
        if (!enabled)
            return;
        if (isPressed)
        {
            if (!UICamera.current.stickyPress)
            {
                mSticky = true;
                UICamera.current.stickyPress = true;
            }
        }
        else if (mSticky)
        {
            mSticky = false;
            UICamera.current.stickyPress = false;
        }
        mIsDragging = false;
        // Off while held, so the camera's ray finds what lies under the item.
        Collider col = collider;
        if (col != null)
            col.enabled = !isPressed;
        if (!isPressed)
            Drop();
    }
}
