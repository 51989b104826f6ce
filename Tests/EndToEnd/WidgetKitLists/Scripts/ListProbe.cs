using KorvaEngine;

// On the list level's camera: fills nothing itself, but lays the lists out and resets them as the
// game's screens do once they are filled, and logs every frame what the checks read: each list's
// content and clip centre, momentum and clock, the scroll bar's value, the centred child, the
// table's cells and the popup a button plays.
public class ListProbe : MonoBehaviour
{
    public UIDraggablePanel listA;
    public UIDraggablePanel listB;
    public UIScrollBar barA;
    public UIGrid gridA;
    public UICenterOnChild centreB;
    public UITable table;
    public GameObject popup;
    public Transform button;
    int mUpdates = 0;

    // The second frame: every list and grid has started.
    void Update()
    {
        if (++mUpdates != 2)
            return;
        gridA.Reposition();
        listA.ResetPosition();
        listA.onDragFinished += () => Debug.Log("lists finished a frame " + Time.frameCount);
        Debug.Log("lists reset frame " + Time.frameCount + " a " + F(listA.transform.localPosition.y) + " clip " +
                  F(listA.panel.clipRange.y) + " bar " + F(barA.scrollValue) + " size " + F(barA.barSize));
        string cells = "";
        foreach (Transform t in table.children)
            cells += " " + t.name.Replace(' ', '_') + " " + F(t.localPosition.x) + " " + F(t.localPosition.y);
        Debug.Log("lists table" + cells);
    }

    void LateUpdate()
    {
        GameObject centred = centreB.centeredObject;
        Debug.Log("lists frame " + Time.frameCount +
                  " a " + F(listA.transform.localPosition.y) + " " + F(listA.panel.clipRange.y) + " " +
                  F(listA.currentMomentum.y) + " " + F(listA.realTimeDelta) +
                  " bar " + F(barA.scrollValue) +
                  " b " + F(listB.transform.localPosition.y) + " " + F(listB.panel.clipRange.y) + " " +
                  F(listB.currentMomentum.y) +
                  " centred " + (centred != null ? centred.name.Replace(' ', '_') : "none") +
                  " popup " + (popup.activeSelf ? "on" : "off") + " " + F(popup.transform.localPosition.y) +
                  " button " + F(button.localScale.x));
    }

    static string F(float v)
    {
        return v.ToString("R");
    }
}
