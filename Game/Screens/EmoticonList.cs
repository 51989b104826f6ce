using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The grid of emoticons a player can send: 36 entries, only the rules' allowed ones in restricted
// mode, built again only when the language changed. A chosen entry goes to the game server as
// its text key.
public class EmoticonList : GameBehaviour
{
    public const int EmoticonCount = 36;
    public const string KeyPattern = "Emoticon{0:00}";
    // The grid sorts its children by name.
    public const string NamePattern = "{0:000}";

    public GameObject itemTemplate;
    public UIGrid grid;
    public GameObject closeButton;
    public bool restricted;

    string builtLanguage = "";
    readonly List<GameObject> items = new List<GameObject>();
    Action onClose;
    bool built;

    public List<GameObject> GetItems() { return items; }

    public void Open(Action closeCallback)
    {
        onClose = closeCallback;
        SetActive(true);
        Build();
    }

    public void Close()
    {
        Action callback = onClose;
        if (callback != null)
            callback();
        SetActive(false);
    }

    public void Send(string key)
    {
        ServerConnectionManager.GetInstance().Request3012(key);
        Close();
    }

    void Build()
    {
        string language = Localization.exists ? Localization.instance.currentLanguage : "";
        if (built && language == builtLanguage)
            return;
        foreach (GameObject item in items)
        {
            if (item != null)
                KorvaEngine.Object.DestroyImmediate(item);
        }
        items.Clear();
        if (itemTemplate == null || grid == null)
        {
            Debug.LogError(name + ": the emoticon list misses its template or grid");
            return;
        }
        itemTemplate.SetActive(false);
        for (int index = 0; index < EmoticonCount; ++index)
        {
            if (restricted && Array.IndexOf(BowlingRules.AllowedEmoticons, index) < 0)
                continue;
            var item = (GameObject)KorvaEngine.Object.Instantiate(itemTemplate);
            item.SetActive(true);
            EmoticonSlot slot = item.GetComponent<EmoticonSlot>();
            string key = string.Format(CultureInfo.InvariantCulture, KeyPattern, index);
            if (slot != null)
                slot.SetKey(key);
            item.name = key;
            GameUtil.SetParentKeepLocal(item.transform, grid.transform);
            UIEventListener.Get(item).onClick = OnClickItem;
            item.name = string.Format(CultureInfo.InvariantCulture, NamePattern, index);
            items.Add(item);
        }
        grid.sortByName = true;
        grid.Reposition();
        builtLanguage = language;
        built = true;
        if (closeButton != null)
            UIEventListener.Get(closeButton).onClick = OnClickItem;
    }

    void OnClickItem(GameObject clicked)
    {
        if (clicked == closeButton)
        {
            Close();
            return;
        }
        if (!items.Contains(clicked))
            return;
        EmoticonSlot slot = clicked.GetComponent<EmoticonSlot>();
        if (slot != null)
            Send(slot.key);
    }
}
