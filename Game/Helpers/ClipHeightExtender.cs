using KorvaEngine;

// Gives a clipped panel the screen's extra height and lifts its grids and tables by half of it,
// so that the content stays at the top edge of the enlarged clip region; once the screen has a size.
public class ClipHeightExtender : MonoBehaviour
{
    bool extended;

    void Start() { Extend(); }

    void Update() { Extend(); }

    void Extend()
    {
        if (!ScreenShape.FirstSizedCall(ref extended, this))
            return;
        UIPanel panel = GetComponent<UIPanel>();
        if (panel == null)
        {
            Debug.LogError("ClipHeightExtender on " + name + " has no UIPanel beside it");
            return;
        }
        float extra = ScreenShape.ExtraHeight();
        Vector4 clip = panel.clipRange;
        clip.w += extra;
        panel.clipRange = clip;
        Lift(GetComponentsInChildren<UIGrid>(true), extra / 2f);
        Lift(GetComponentsInChildren<UITable>(true), extra / 2f);
    }

    // The panel's own object carries the clip region itself and is not moved.
    void Lift(Component[] contents, float height)
    {
        foreach (Component content in contents)
        {
            if (content.gameObject == gameObject)
                continue;
            Vector3 position = content.transform.localPosition;
            position.y += height;
            content.transform.localPosition = position;
        }
    }
}
