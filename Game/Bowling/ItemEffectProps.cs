using KorvaEngine;

// The scenery that in-game item effect 5 switches: a normal set, one of an effect set, and a
// transform stretched while the effect is on.
public class ItemEffectProps : MonoBehaviour
{
    public GameObject[] NormalObjects;
    public GameObject[] EffectObjects;
    public Transform Target;
    public Vector3 NormalScale = new Vector3(1f, 1f, 1f);
    public Vector3 EffectScale = new Vector3(2f, 1f, 1f);

    public void ShowNormal()
    {
        SetAll(NormalObjects, true);
        SetAll(EffectObjects, false);
        if (Target != null)
            Target.localScale = NormalScale;
    }

    public void ShowEffect()
    {
        SetAll(NormalObjects, false);
        // One effect at a time, also when the server reports the effect again.
        SetAll(EffectObjects, false);
        if (EffectObjects != null && EffectObjects.Length > 0)
        {
            GameObject chosen = EffectObjects[Random.Range(0, EffectObjects.Length)];
            if (chosen != null)
                chosen.SetActive(true);
        }
        if (Target != null)
            Target.localScale = EffectScale;
    }

    static void SetAll(GameObject[] objects, bool active)
    {
        if (objects == null)
            return;
        foreach (GameObject item in objects)
        {
            if (item != null)
                item.SetActive(active);
        }
    }
}
