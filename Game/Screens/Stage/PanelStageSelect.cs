using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The screen on which the player picks a stage: one slot per stage row open on the server's
// weekday, the single-player stages in play mode 2 and the others in every other mode, in a
// draggable row whose centred slot is the current one. Choosing a slot selects its stage and,
// once the screen no longer animates, goes to the stage-ready phase (single-player stages) or the
// match-ready phase. While open it keeps the player counts (3013, every 600 game seconds) and the
// friend list (3037, when older than 300 real seconds) fresh.
public class PanelStageSelect : PanelBase
{
    public const float CountRequestSeconds = 600f;
    public const float FriendListSeconds = 300f;
    public const int SingleStageMode = 2;
    public const int SingleStageKind = 1;
    // Slot names sort as the display orders do.
    public const string SlotNameFormat = "Stage{0:D6}";

    public UICenterOnChild centerOnChild;
    public UIDraggablePanel draggablePanel;
    public UIGrid grid;
    public GameObject matchSlotPrefab;
    public GameObject singleSlotPrefab;
    public PanelStageSelectArrows arrows;
    public AudioClip slideSound;

    StageInfo chosenStage;
    GameObject centeredObject;
    string language = "";
    readonly List<PanelStageSelectStageSlotBase> allSlots = new List<PanelStageSelectStageSlotBase>();
    readonly List<PanelStageSelectStageSlotBase> visibleSlots = new List<PanelStageSelectStageSlotBase>();
    bool entering;
    float nextCountRequestTime;
    int visibleCount;
    bool dayChecked;
    int weekday = 1;
    int mode = -1;

    public List<PanelStageSelectStageSlotBase> GetVisibleSlots() { return new List<PanelStageSelectStageSlotBase>(visibleSlots); }
    public List<PanelStageSelectStageSlotBase> GetAllSlots() { return new List<PanelStageSelectStageSlotBase>(allSlots); }
    public int GetWeekday() { return weekday; }

    public override void OnOpen(bool first)
    {
        if (first)
        {
            if (singleSlotPrefab != null)
                singleSlotPrefab.SetActive(false);
            if (matchSlotPrefab != null)
                matchSlotPrefab.SetActive(false);
        }
        if (centerOnChild == null)
            centerOnChild = GetComponent<UICenterOnChild>();
        int currentMode = GameModeState.GetInstance().mode;
        string currentLanguage = CurrentLanguage();
        if (first)
        {
            if (arrows != null)
                arrows.SetStepHandler(OnArrowStep);
            RebuildSlots();
            RefreshSlots();
            if (centerOnChild != null)
                centerOnChild.onFinished = OnCenterFinished;
        }
        else if (currentLanguage != language)
        {
            RebuildSlots();
            RefreshSlots();
        }
        else if (mode != currentMode || IsDayChanged())
            RefreshSlots();
        RequestCountsWhenDue();
        chosenStage = null;
        entering = false;
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        if (server.friendListTime + FriendListSeconds < GetRealtime())
            server.Request3037();
        mode = currentMode;
        language = currentLanguage;
        Debug.Log("stage select: open, mode " + mode + ", weekday " + weekday + ", " + visibleCount + " slots");
    }

    static string CurrentLanguage()
    {
        return Localization.exists ? Localization.instance.currentLanguage ?? "" : "";
    }

    public override void OnUpdate()
    {
        if (IsAnimating())
            return;
        EnterChosenStage();
        UpdateArrows();
    }

    public void RequestCountsWhenDue()
    {
        if (nextCountRequestTime > GetTime())
            return;
        ServerConnectionManager.GetInstance().Request3013();
        nextCountRequestTime = GetTime() + CountRequestSeconds;
    }

    public void RebuildSlots()
    {
        visibleCount = 0;
        visibleSlots.Clear();
        foreach (PanelStageSelectStageSlotBase slot in allSlots)
        {
            if (slot != null)
                DestroyImmediate(slot.gameObject);
        }
        allSlots.Clear();
        foreach (StageInfo row in StageInfoManager.GetInstance().GetStages())
            CreateSlot(row);
        if (grid != null)
        {
            grid.sortByName = true;
            grid.Reposition();
        }
        allSlots.Sort(CompareSlotNames);
        if (centerOnChild != null)
            centerOnChild.Recenter();
    }

    public void CreateSlot(StageInfo row)
    {
        GameObject template = row.kind == SingleStageKind ? singleSlotPrefab : matchSlotPrefab;
        if (template == null)
        {
            Debug.LogError(name + ": no slot template for stage " + row.id + " of kind " + row.kind);
            return;
        }
        var copy = (GameObject)Instantiate(template);
        copy.SetActive(true);
        copy.name = string.Format(CultureInfo.InvariantCulture, SlotNameFormat, StageRules.DisplayOrder(row));
        PanelStageSelectStageSlotBase slot = copy.GetComponent<PanelStageSelectStageSlotBase>();
        if (slot == null)
        {
            Debug.LogError(name + ": the slot template " + template.name + " has no slot component");
            DestroyImmediate(copy);
            return;
        }
        slot.Setup(row, OnSlotSelected);
        if (grid != null)
            GameUtil.SetParentKeepLocal(copy.transform, grid.transform);
        // Widgets that found the template's panel move to the row's clipped one.
        copy.BroadcastMessage("CheckParent", SendMessageOptions.DontRequireReceiver);
        allSlots.Add(slot);
    }

    public void RefreshSlots()
    {
        visibleCount = 0;
        visibleSlots.Clear();
        int day = StageRules.ServerWeekday();
        int currentMode = GameModeState.GetInstance().mode;
        foreach (PanelStageSelectStageSlotBase slot in allSlots)
        {
            StageInfo row = slot.GetStageInfo();
            bool kindFits = row.kind == SingleStageKind ? currentMode == SingleStageMode : currentMode != SingleStageMode;
            bool visible = StageRules.IsOpenOnDay(row.id, day) && kindFits;
            slot.SetActive(visible);
            slot.Refresh();
            if (visible)
            {
                ++visibleCount;
                visibleSlots.Add(slot);
            }
        }
        if (grid != null)
            grid.Reposition();
        ScrollToStart();
        weekday = StageRules.ServerWeekday();
    }

    public bool IsDayChanged()
    {
        if (!dayChecked)
        {
            dayChecked = true;
            return true;
        }
        return weekday != StageRules.ServerWeekday();
    }

    public void ScrollToStart()
    {
        if (GameModeState.GetInstance().mode == SingleStageMode)
            ScrollToFirstSlot();
        else
            ScrollToLastUnlocked();
    }

    // The last stage, in order, whose stake and minimum level the player meets.
    public void ScrollToLastUnlocked()
    {
        int index = -1;
        PanelStageSelectStageSlotBase last = null;
        long experience = StageRules.ExperienceTotal();
        int level = StageRules.PlayerLevel();
        foreach (PanelStageSelectStageSlotBase slot in visibleSlots)
        {
            if (!slot.IsActiveSelf())
                continue;
            StageInfo row = slot.GetStageInfo();
            if (StageRules.Stake(row) > experience || row.lowestLevel > level)
                break;
            last = slot;
            ++index;
        }
        if (last != null)
            ScrollTo(last, index);
    }

    public void ScrollToFirstSlot()
    {
        foreach (PanelStageSelectStageSlotBase slot in visibleSlots)
        {
            if (slot.IsActiveSelf())
            {
                ScrollTo(slot, 0);
                return;
            }
        }
    }

    // Moves the row at once; the slot counts as centred already, so no centring sound plays.
    void ScrollTo(PanelStageSelectStageSlotBase slot, int index)
    {
        if (draggablePanel == null || grid == null)
            return;
        draggablePanel.DisableSpring();
        Vector3 target = new Vector3(-grid.cellWidth * index, 0f, 0f);
        draggablePanel.MoveRelative(target - draggablePanel.transform.localPosition);
        centeredObject = slot.gameObject;
    }

    public void StepSlot(bool left)
    {
        if (draggablePanel == null || grid == null)
            return;
        float p = draggablePanel.transform.localPosition.x;
        float w = grid.cellWidth;
        int centred = -1;
        for (int i = 0; i < visibleSlots.Count; ++i)
        {
            if (Mathf.Abs(p + visibleSlots[i].transform.localPosition.x) < w / 2f + 1f)
            {
                centred = i;
                break;
            }
        }
        Vector3 target = Vector3.zero;
        if (centred >= 0)
        {
            int j = Mathf.Clamp(left ? centred - 1 : centred + 1, 0, visibleSlots.Count - 1);
            Vector3 position = visibleSlots[j].transform.localPosition;
            target = new Vector3(-position.x, position.y, position.z);
        }
        SpringPanel spring = SpringPanel.Begin(draggablePanel.gameObject, target, 8f);
        spring.onFinished = OnSpringFinished;
    }

    void UpdateArrows()
    {
        if (arrows == null || draggablePanel == null || grid == null)
            return;
        float x = -draggablePanel.transform.localPosition.x;
        float w = grid.cellWidth;
        arrows.ShowLeft(x > w / 2f);
        arrows.ShowRight(x < w * (visibleCount - 1) - w / 2f);
    }

    void OnArrowStep(bool left) { StepSlot(left); }

    void OnSpringFinished()
    {
        if (centerOnChild != null)
            centerOnChild.Recenter();
    }

    void OnCenterFinished() { OnCenteredSlotChanged(); }

    void OnCenteredSlotChanged()
    {
        if (centerOnChild == null)
            return;
        GameObject centred = centerOnChild.centeredObject;
        if (centred == centeredObject)
            return;
        centeredObject = centred;
        // The stage's own sound comes with its downloaded assets, which this build has none of.
        SoundManager.PlayOnce(slideSound);
    }

    void OnSlotSelected(StageInfo row)
    {
        StageSelection.GetInstance().SelectStage(row.id);
        chosenStage = row;
        Debug.Log("stage select: stage " + row.id + " chosen");
    }

    void EnterChosenStage()
    {
        if (chosenStage == null || entering)
            return;
        entering = true;
        // A single-player stage is entered from its entry popup, where the fee is paid; one the
        // slot's video already made free goes on at once.
        if (chosenStage.kind == SingleStageKind && !ServerConnectionManager.GetInstance().HasVideoBonus())
        {
            PopupController popups = PopupController.FindExisting();
            if (popups != null && popups.stageEntryPopup != null && popups.ShowStageEntry())
            {
                Debug.Log("stage select: stage " + chosenStage.id + ", mode " + GameModeState.GetInstance().mode + ", to the entry popup");
                // The popup goes on from here, or is closed: either way the screen takes the
                // next choice, which the popup's level keeps from it while it is open.
                chosenStage = null;
                entering = false;
                return;
            }
            Debug.LogWarning("stage select: no stage entry popup in the scene; stage " + chosenStage.id + " is entered at once");
        }
        CommonDefine.Phase phase = chosenStage.kind == SingleStageKind ? CommonDefine.Phase.StageReady : CommonDefine.Phase.MatchReady;
        Debug.Log("stage select: stage " + chosenStage.id + ", mode " + GameModeState.GetInstance().mode + ", to phase " + (int)phase);
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.ChangePhase((int)phase);
    }

    static int CompareSlotNames(PanelStageSelectStageSlotBase a, PanelStageSelectStageSlotBase b)
    {
        return string.CompareOrdinal(a.name, b.name);
    }
}
