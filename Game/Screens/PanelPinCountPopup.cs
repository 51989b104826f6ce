using KorvaEngine;

// The pins of the last roll: one object per pin count.
public class PanelPinCountPopup : PanelBase
{
    public GameObject[] countObjects = new GameObject[0];

    // Opens nothing for a count without an object.
    public void Show(int pins)
    {
        if (pins < 0 || pins >= countObjects.Length || countObjects[pins] == null)
            return;
        for (int i = 0; i < countObjects.Length; ++i)
        {
            if (countObjects[i] != null)
                countObjects[i].SetActive(i == pins);
        }
        Open();
    }
}
