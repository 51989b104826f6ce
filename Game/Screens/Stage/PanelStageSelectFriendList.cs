using System.Collections.Generic;
using KorvaEngine;

// Up to three friends who play the stage, drawn at random each time it is shown.
public class PanelStageSelectFriendList : GameBehaviour
{
    public const int MaxEntries = 3;
    public UIGrid grid;
    public GameObject entryTemplate;

    readonly List<GameObject> entries = new List<GameObject>();
    int stageId;

    public int GetEntryCount() { return entries.Count; }
    public GameObject GetEntry(int i) { return entries[i]; }

    public void Show(int stage)
    {
        SetActive(true);
        Clear();
        stageId = stage;
        if (entryTemplate != null)
            entryTemplate.SetActive(false);
        FriendManager friends = FriendManager.GetInstance();
        List<string> group;
        var remaining = friends.presenceGroups.TryGetValue(stage, out group) ? new List<string>(group) : new List<string>();
        for (int n = 0; n < MaxEntries && remaining.Count > 0; ++n)
        {
            int drawn = Random.Range(0, remaining.Count);
            SocialFriend friend = friends.FindFriend(remaining[drawn]);
            if (friend != null)
                AddEntry(friend);
            remaining.RemoveAt(drawn);
        }
        if (grid != null)
            grid.Reposition();
    }

    public void Hide() { SetActive(false); }

    public void Clear()
    {
        foreach (GameObject entry in entries)
        {
            if (entry != null)
                DestroyImmediate(entry);
        }
        entries.Clear();
    }

    public void AddEntry(SocialFriend friend)
    {
        if (entryTemplate == null)
            return;
        var copy = (GameObject)Instantiate(entryTemplate);
        copy.SetActive(true);
        PanelStageSelectFriendSlot slot = copy.GetComponent<PanelStageSelectFriendSlot>();
        if (slot != null)
            slot.Set(friend, stageId);
        if (grid != null)
            GameUtil.SetParentKeepLocal(copy.transform, grid.transform);
        // Widgets that found the template's panel move to the row's clipped one.
        copy.BroadcastMessage("CheckParent", SendMessageOptions.DontRequireReceiver);
        entries.Add(copy);
    }
}
