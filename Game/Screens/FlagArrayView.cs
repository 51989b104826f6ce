using KorvaEngine;

// The running game's pins standing at the turn's start, one on-object and one off-object per
// pin, redrawn only when the states change.
public class FlagArrayView : MonoBehaviour
{
    public GameObject[] onObjects = new GameObject[0];
    public GameObject[] offObjects = new GameObject[0];

    bool[] lastFlags;

    void Update()
    {
        InGameItemController items = InGameItemController.GetInstance();
        bool[] flags = items != null ? items.GetStandingAtTurnStart() : null;
        if (flags == null || SameFlags(flags, lastFlags))
            return;
        for (int i = 0; i < flags.Length; ++i)
        {
            SetActive(onObjects, i, flags[i]);
            SetActive(offObjects, i, !flags[i]);
        }
        lastFlags = (bool[])flags.Clone();
        var shown = new System.Text.StringBuilder();
        foreach (bool flag in flags)
            shown.Append(flag ? '1' : '0');
        Debug.Log(name + ": pins " + shown);
    }

    static bool SameFlags(bool[] a, bool[] b)
    {
        if (b == null || a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; ++i)
        {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }

    static void SetActive(GameObject[] objects, int index, bool active)
    {
        if (objects != null && index < objects.Length && objects[index] != null)
            objects[index].SetActive(active);
    }
}
