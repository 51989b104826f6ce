using System.Collections.Generic;
using KorvaEngine;

// The list screens' slot rows: copies of a hidden template placed under a grid, destroyed at
// once when the list is rebuilt (a deferred destroy would leave them in the grid's next layout).
public static class ScreenSlots
{
    // An active copy of the template under the grid, keeping its local placement; null, reported,
    // without a template or grid.
    public static GameObject Make(GameObject template, UIGrid grid, string owner)
    {
        if (template == null || grid == null)
        {
            Debug.LogError(owner + ": a list has no template or grid");
            return null;
        }
        var slot = (GameObject)Object.Instantiate(template);
        slot.SetActive(true);
        GameUtil.SetParentKeepLocal(slot.transform, grid.transform);
        return slot;
    }

    public static void Clear(List<GameObject> slots)
    {
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                Object.DestroyImmediate(slot);
        }
        slots.Clear();
    }

    // Removes and destroys the first slot of that name; false when none has it.
    public static bool Remove(List<GameObject> slots, string slotName)
    {
        GameObject found = slots.Find(slot => slot != null && slot.name == slotName);
        if (found == null)
            return false;
        slots.Remove(found);
        Object.DestroyImmediate(found);
        return true;
    }

    public static void Reposition(UIGrid grid, bool sortByName)
    {
        if (grid == null)
            return;
        grid.sortByName = sortByName;
        grid.Reposition();
    }

    // The invitation milestones of reward types 4 to 9 (the last two with the variant's open
    // mark), one slot per reward row, sorted by the count they need.
    public static void BuildMilestones(List<GameObject> slots, GameObject template, UIGrid grid, string owner)
    {
        Clear(slots);
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        for (int type = (int)CommonDefine.RewardType.Invited3; type <= (int)CommonDefine.RewardType.Invited40; ++type)
        {
            AccountRewardInfo row = rewards.GetRewardInfo((CommonDefine.RewardType)type);
            if (row == null)
                continue;
            GameObject slot = Make(template, grid, owner);
            if (slot == null)
                break;
            PeriodicRewardSlot milestone = slot.GetComponent<PeriodicRewardSlot>();
            if (milestone == null)
            {
                Debug.LogError(owner + ": the milestone template has no PeriodicRewardSlot");
                Object.DestroyImmediate(slot);
                break;
            }
            milestone.Bind(row, type >= (int)CommonDefine.RewardType.Invited30);
            slots.Add(slot);
        }
        Reposition(grid, true);
    }

    // The checkbox's state, false without one.
    public static bool IsChecked(UICheckbox check)
    {
        return check != null && check.isChecked;
    }

    public static void SetChecked(UICheckbox check, bool value)
    {
        if (check == null)
            return;
        check.startsChecked = value;
        check.isChecked = value;
    }

    // The friend's picture once it is known, while the widget still exists.
    public static void ShowPicture(UITexture picture, string socialId)
    {
        if (string.IsNullOrEmpty(socialId))
            return;
        SocialManager.GetInstance().GetPicture(socialId, (ok, texture) =>
        {
            if (ok && picture != null)
                picture.mainTexture = texture;
        });
    }
}
