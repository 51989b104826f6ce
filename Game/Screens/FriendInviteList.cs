using System.Collections.Generic;
using KorvaEngine;

// A short list of friends to invite to a match: up to four of the player's friends, drawn at
// random each time it is rebuilt, one slot each under the grid.
public class FriendInviteList : GameBehaviour
{
    public const int MaxSlots = 4;

    public UIGrid grid;
    public GameObject slotTemplate;
    // Shown only while the list has a friend.
    public GameObject[] extraObjects = new GameObject[0];

    readonly List<GameObject> slots = new List<GameObject>();

    void Start()
    {
        if (slots.Count == 0 && FriendManager.GetInstance().GetFriends().Count > 0)
            Rebuild();
    }

    public void Show()
    {
        gameObject.SetActive(true);
        if (slotTemplate != null)
            slotTemplate.SetActive(false);
        Rebuild();
    }

    public void Hide()
    {
        gameObject.SetActive(false);
    }

    public int GetSlotCount() { return slots.Count; }
    public GameObject GetSlot(int index) { return slots[index]; }

    public void Rebuild()
    {
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        slots.Clear();
        List<FriendEntry> remaining = FriendManager.GetInstance().GetFriends();
        int count = Mathf.Min(remaining.Count, MaxSlots);
        foreach (GameObject extra in extraObjects)
        {
            if (extra != null)
                extra.SetActive(count > 0);
        }
        if (count == 0)
            return;
        if (slotTemplate == null || grid == null)
        {
            Debug.LogError(name + ": the invite list has no slot template or grid");
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            int drawn = Random.Range(0, remaining.Count);
            FriendEntry friend = remaining[drawn];
            remaining.RemoveAt(drawn);
            var slot = (GameObject)Instantiate(slotTemplate);
            slot.SetActive(true);
            FriendInviteSlot invite = slot.GetComponent<FriendInviteSlot>();
            if (invite != null)
                invite.Setup(friend);
            Transform slotTransform = slot.transform;
            Vector3 position = slotTransform.localPosition;
            Quaternion rotation = slotTransform.localRotation;
            Vector3 scale = slotTransform.localScale;
            slotTransform.parent = grid.transform;
            slotTransform.localPosition = position;
            slotTransform.localRotation = rotation;
            slotTransform.localScale = scale;
            slots.Add(slot);
        }
        grid.Reposition();
    }
}
