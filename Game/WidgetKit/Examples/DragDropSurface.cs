using KorvaEngine;

// A scene surface on which a dropped example item becomes its prefab, at the hit point.
public class DragDropSurface : MonoBehaviour
{
    public bool rotatePlacedObject = false;

    void OnDrop(GameObject go)
    {
        DragDropItem ddo = go.GetComponent<DragDropItem>();
        if (ddo == null)
            return;
        if (ddo.prefab == null)
        {
            Debug.LogWarning("DragDropSurface: " + go.name + " has no prefab to place");
            return;
        }
        GameObject child = UITools.CreateChild(gameObject, ddo.prefab);
        Debug.Log("DragDropSurface: " + go.name + " placed on " + name + " as " + child.name);
        Transform trans = child.transform;
        trans.position = UICamera.lastHit.point;
        if (rotatePlacedObject)
            trans.rotation = Quaternion.LookRotation(UICamera.lastHit.normal) * Quaternion.Euler(90f, 0f, 0f);
        Destroy(go);
    }
}
