using System;
using System.Collections;
using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// What the ranking screen's three list pages share: one block of 20 positions a page, pages 1 to
// 5, asked of the rank manager and shown once its reply has been stored, with previous and next
// buttons as items of the same grid. A new fill always stops the running one first, so a fast
// tap on next cannot mix two pages in one grid.
public abstract class RankingListPage : MonoBehaviour
{
    public const int PageSize = 20;
    public const int LastPage = 5;
    public const float ClearPause = 0.1f;

    public UIGrid grid;
    public UIDraggablePanel draggablePanel;
    public GameObject entryPrefab;
    public GameObject previousButtonPrefab;
    public GameObject nextButtonPrefab;
    public PanelPlayerInfoPopup playerInfoPopup;

    protected readonly List<GameObject> items = new List<GameObject>();
    protected int page = 1;
    protected int listType = 1;
    protected bool ownEntryShown;
    bool filling;

    protected abstract RankingType Type { get; }
    protected virtual string PreviousButtonName { get { return "0Previous"; } }
    protected virtual string NextButtonName { get { return "3Next"; } }
    // Whether the page adds the player's own row when the block does not hold it.
    protected virtual bool AddsOwnEntry { get { return true; } }

    public int GetPage() { return page; }
    public int GetListType() { return listType; }
    public bool IsFilling() { return filling; }
    public List<GameObject> GetItems() { return items; }

    protected virtual void Start()
    {
        foreach (GameObject prefab in new[] { entryPrefab, previousButtonPrefab, nextButtonPrefab })
        {
            if (prefab != null)
                prefab.SetActive(false);
        }
    }

    protected virtual void OnDisable()
    {
        StopFill();
    }

    public void StopFill()
    {
        StopAllCoroutines();
        filling = false;
    }

    protected void StartFill()
    {
        StopFill();
        if (!gameObject.activeInHierarchy)
            return;
        filling = true;
        StartCoroutine(Fill());
    }

    public virtual void OnClick(GameObject clicked)
    {
        if (clicked == null)
            return;
        if (clicked.name == PreviousButtonName)
            PreviousPage();
        else if (clicked.name == NextButtonName)
            NextPage();
    }

    public void PreviousPage()
    {
        if (page <= 1)
            return;
        --page;
        StartFill();
    }

    public void NextPage()
    {
        if (page >= LastPage)
            return;
        ++page;
        StartFill();
    }

    public void ClearList()
    {
        foreach (GameObject item in items)
        {
            if (item != null)
                DestroyImmediate(item);
        }
        items.Clear();
    }

    GameObject AddButton(GameObject prefab, string buttonName)
    {
        if (prefab == null || grid == null)
            return null;
        var made = (GameObject)Instantiate(prefab);
        made.name = buttonName;
        UIEventListener.Get(made).onClick = OnClick;
        GameUtil.SetParentKeepLocal(made.transform, grid.transform);
        made.SetActive(true);
        items.Add(made);
        return made;
    }

    public void AddPreviousButton() { AddButton(previousButtonPrefab, PreviousButtonName); }
    public void AddNextButton() { AddButton(nextButtonPrefab, NextButtonName); }

    public void AddEntry(CRankingUserData entry, bool hasData)
    {
        if (entryPrefab == null || grid == null)
            return;
        var made = (GameObject)Instantiate(entryPrefab);
        var slot = made.GetComponent<PanelPopupLeagueRankRankingSlot>();
        GameUtil.SetParentKeepLocal(made.transform, grid.transform);
        if (slot != null)
            slot.SetData(entry, hasData, playerInfoPopup);
        else
            Debug.LogError(name + ": the entry prefab has no ranking slot");
        made.SetActive(true);
        items.Add(made);
    }

    // Step 2 of a fill: the labels and boxes drawn before the list is cleared.
    protected virtual void DrawHeader() { }

    // The ranking tab's score and position labels from the received list.
    protected virtual void DrawState(List<CRankingUserData> entries, CRankingInfo state) { }

    IEnumerator Fill()
    {
        RankManager ranks = RankManager.GetInstance();
        var list = (RankingListType)listType;
        int first = (page - 1) * PageSize + 1;
        ranks.RequestPage(Type, list, first, first + PageSize - 1);
        yield return null;
        DrawHeader();
        ClearList();
        yield return new WaitForSeconds(ClearPause);
        while (!ranks.IsListReceived(Type, list))
            yield return null;
        if (page != 1)
            AddPreviousButton();
        List<CRankingUserData> entries = ranks.GetPage(Type, list) ?? new List<CRankingUserData>();
        CRankingInfo state = ranks.GetRankingState(Type);
        DrawState(entries, state);
        if (entries.Count > 0)
        {
            int start = (page - 1) * PageSize;
            int end = Math.Min(page * PageSize, entries.Count);
            int blockCount = Math.Max(0, end - start);
            int userId = PlayerData.GetInstance().userId;
            for (int i = start; i < end; ++i)
            {
                AddEntry(entries[i], true);
                if (entries[i].userId == userId)
                    ownEntryShown = true;
            }
            if (page != LastPage && blockCount == PageSize)
                AddNextButton();
            else if (AddsOwnEntry && !ownEntryShown && state != null && state.state == RankingState.Active)
                AddEntry(OwnEntry(state), blockCount == 0);
        }
        if (grid != null)
        {
            grid.sortByName = true;
            grid.Reposition();
        }
        if (draggablePanel != null)
            draggablePanel.ResetPosition();
        filling = false;
    }

    static CRankingUserData OwnEntry(CRankingInfo state)
    {
        PlayerData player = PlayerData.GetInstance();
        var own = new CRankingUserData();
        own.userId = player.userId;
        own.gradeName = player.gradeName;
        own.displayName = player.displayName;
        own.pictureId = player.socialId;
        own.position = state.position;
        own.score = state.score;
        return own;
    }

    // The reward icon of the kind shown, the others hidden; kinds[i] is icons[i]'s kind.
    protected static void ShowKind(GameObject[] icons, int[] kinds, int kind)
    {
        if (icons == null)
            return;
        for (int i = 0; i < icons.Length && i < kinds.Length; ++i)
        {
            if (icons[i] != null)
                icons[i].SetActive(kinds[i] == kind);
        }
    }

    protected static string Number(long value)
    {
        return Localization.instance.Format(LabelHelper.CountFormatKey, value);
    }
}
