using KorvaEngine;

// A tutorial hint with a second form: opened in its alternate form it takes the alternate
// opening clip and shows the alternate child in place of the normal one.
public class PanelThrowHint : PanelBase
{
    public GameObject normalObject;
    public GameObject alternateObject;
    public string alternateOpenClip;

    public void ShowAlternate()
    {
        openClip = alternateOpenClip;
        if (alternateObject != null)
            alternateObject.SetActive(true);
        if (normalObject != null)
            normalObject.SetActive(false);
        Open();
    }
}
