using System.Collections.Generic;
using KorvaEngine;

// One language of the language popup: its flag and name, selected or not, and the mark of the
// language in use.
public class PanelPopupLanguageSlot : MonoBehaviour
{
    // The languages' flag pictures; a language not listed shows the first one's.
    static readonly string[,] FlagNames =
    {
        { "English", "us" }, { "French", "fr" }, { "Spanish", "es" }, { "Italian", "it" }, { "Russian", "ru" },
        { "ChineseSimplified", "cn" }, { "ChineseTraditional", "tw" }, { "Turkish", "tr" }, { "German", "de" },
        { "Korean", "kr" }, { "Japanese", "jp" },
    };
    static Dictionary<string, int> sFlagIndex;

    public UITexture flagPicture;
    public UILabel nameLabel;
    public GameObject selectedObject;
    public GameObject unselectedObject;
    public GameObject appliedMark;
    public GameObject button;

    PanelPopupLanguage panel;
    string language = "";
    bool selected;
    bool applied;

    public bool IsSelected() { return selected; }
    public bool IsApplied() { return applied; }

    void Start()
    {
        if (button != null)
            UIEventListener.Get(button).onClick = OnClick;
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == button && panel != null)
            panel.Select(this);
    }

    public static string GetFlagName(string name)
    {
        if (sFlagIndex == null)
        {
            sFlagIndex = new Dictionary<string, int>(11);
            for (int i = 0; i < FlagNames.GetLength(0); ++i)
                sFlagIndex[FlagNames[i, 0]] = i;
        }
        int index;
        return FlagNames[sFlagIndex.TryGetValue(name ?? "", out index) ? index : 0, 1];
    }

    public void SetData(string name, PanelPopupLanguage owner)
    {
        panel = owner;
        if (flagPicture != null)
            flagPicture.mainTexture = AccountInfoManager.LoadFlagTexture(GetFlagName(name));
        language = name ?? "";
        if (nameLabel != null)
            nameLabel.text = language;
        SetSelected(false);
        SetApplied(false);
        gameObject.name = language;
    }

    public string GetLanguage() { return language; }

    public void SetSelected(bool value)
    {
        selected = value;
        if (selectedObject != null)
            selectedObject.SetActive(value);
        if (unselectedObject != null)
            unselectedObject.SetActive(!value);
    }

    public void SetApplied(bool value)
    {
        applied = value;
        if (appliedMark != null)
            appliedMark.SetActive(value);
    }
}
