using KorvaEngine;

// One entry of the emoticon grid: its localization key and its text.
public class EmoticonSlot : MonoBehaviour
{
    public UILabel label;
    public string key;

    public void SetKey(string emoticonKey)
    {
        key = emoticonKey;
        if (label != null)
            label.text = Localization.instance.Get(emoticonKey);
    }
}
