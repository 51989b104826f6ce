using KorvaEngine;

// Keeps a choice in the player preferences: a popup list's item or a checkbox's state on this
// object, or else the name of the checked checkbox below it.
public class UISavedOption : MonoBehaviour
{
    public string prefsKey;

    UIPopupList popupList;
    UICheckbox checkbox;

    public string storageKey { get { return string.IsNullOrEmpty(prefsKey) ? UILiterals.SavedOptionKeyPrefix + name : prefsKey; } }

    void Awake()
    {
        popupList = GetComponent<UIPopupList>();
        checkbox = GetComponent<UICheckbox>();
        if (popupList != null)
            popupList.onSelectionChanged += StoreSelection;
        if (checkbox != null)
            checkbox.onStateChange += StoreState;
    }

    void OnDestroy()
    {
        if (checkbox != null)
            checkbox.onStateChange -= StoreState;
        if (popupList != null)
            popupList.onSelectionChanged -= StoreSelection;
    }

    void OnEnable()
    {
        if (popupList != null)
        {
            string s = PlayerPrefs.GetString(storageKey);
            if (!string.IsNullOrEmpty(s))
                popupList.selection = s;
            return;
        }
        if (checkbox != null)
        {
            checkbox.isChecked = PlayerPrefs.GetInt(storageKey, 1) != 0;
            return;
        }
        string stored = PlayerPrefs.GetString(storageKey);
        UICheckbox[] checkboxes = GetComponentsInChildren<UICheckbox>(true);
        for (int i = 0; i < checkboxes.Length; ++i)
            checkboxes[i].isChecked = checkboxes[i].name == stored;
    }

    void OnDisable()
    {
        if (checkbox != null || popupList != null)
            return;
        UICheckbox[] checkboxes = GetComponentsInChildren<UICheckbox>(true);
        for (int i = 0; i < checkboxes.Length; ++i)
        {
            if (checkboxes[i].isChecked)
            {
                StoreSelection(checkboxes[i].name);
                break;
            }
        }
    }

    public void StoreSelection(string selection)
    {
        PlayerPrefs.SetString(storageKey, selection);
    }

    public void StoreState(bool state)
    {
        PlayerPrefs.SetInt(storageKey, state ? 1 : 0);
    }
}
