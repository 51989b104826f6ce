using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Looks players up by name or by their nine-digit number (request 3049, answered by 4063) and
// lists them, each with add friend. The search button shows while the typed text is a query.
public class PanelPlayerSearch : PanelBase
{
    public const int NumberLength = 9;

    public UIInput input;
    public GameObject searchButton;
    public GameObject hint;
    public GameObject resultSlotPrefab;
    public GameObject searchingPrefab;
    public GameObject noResultPrefab;
    public UIGrid resultGrid;

    readonly List<GameObject> resultObjects = new List<GameObject>();
    string lastInputText = "";
    string lastSearchText = "";

    // The name the friend request's answer names.
    public string LastRequestedName { get; set; }
    public List<GameObject> ResultObjects { get { return resultObjects; } }

    void Start()
    {
        if (searchButton != null)
            UIEventListener.Get(searchButton).onClick = clicked => Search();
        SetActive(resultSlotPrefab, false);
        SetActive(searchingPrefab, false);
        SetActive(noResultPrefab, false);
        SetActive(hint, true);
        SetActive(searchButton, false);
        ServerConnectionManager.GetInstance().onSearchResult = OnSearchResult;
        if (input != null)
            input.onSubmit += OnSubmit;
    }

    void OnDestroy()
    {
        ServerConnectionManager connection = ServerConnectionManager.FindExisting();
        if (connection != null && connection.onSearchResult == (System.Action<List<CSearchPlayerInfo>>)OnSearchResult)
            connection.onSearchResult = null;
    }

    // All decimal digits: exactly nine; anything else: more than one character.
    public static bool IsValidQuery(string text)
    {
        if (string.IsNullOrEmpty(text))
            return false;
        foreach (char c in text)
        {
            if (CharUnicodeInfo.GetUnicodeCategory(c) != UnicodeCategory.DecimalDigitNumber)
                return text.Length > 1;
        }
        return text.Length == NumberLength;
    }

    public override void OnOpen(bool firstTime)
    {
        if (input != null)
            input.text = "";
        lastInputText = "";
        lastSearchText = "";
        ClearResults();
    }

    public override void OnUpdate()
    {
        if (input == null || !input.selected)
            return;
        string text = input.text ?? "";
        if (text == lastInputText)
            return;
        lastInputText = text;
        bool valid = IsValidQuery(text);
        if (searchButton != null && searchButton.activeSelf != valid)
        {
            searchButton.SetActive(valid);
            SetActive(hint, !valid);
        }
    }

    void OnSubmit(string text)
    {
        Search();
    }

    public void Search()
    {
        string text = input != null ? input.text ?? "" : "";
        if (text == lastSearchText || !IsValidQuery(text))
            return;
        lastSearchText = text;
        ClearResults();
        AddRow(searchingPrefab);
        ServerConnectionManager.GetInstance().Request3049(text);
    }

    public void OnSearchResult(List<CSearchPlayerInfo> players)
    {
        ClearResults();
        if (players != null && players.Count > 0)
        {
            foreach (CSearchPlayerInfo player in players)
            {
                GameObject row = AddRow(resultSlotPrefab);
                if (row == null)
                    break;
                PlayerSearchResultSlot slot = row.GetComponent<PlayerSearchResultSlot>();
                if (slot != null)
                    slot.Set(player, this);
                else
                    Debug.LogError(name + ": the result template has no PlayerSearchResultSlot");
            }
        }
        else
        {
            AddRow(noResultPrefab);
        }
        ScreenSlots.Reposition(resultGrid, true);
    }

    GameObject AddRow(GameObject template)
    {
        GameObject row = ScreenSlots.Make(template, resultGrid, name);
        if (row != null)
            resultObjects.Add(row);
        return row;
    }

    void ClearResults()
    {
        ScreenSlots.Clear(resultObjects);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
