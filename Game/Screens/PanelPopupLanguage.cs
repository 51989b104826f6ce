using System.Collections.Generic;
using KorvaEngine;

// The language choice: one slot a language the language manager offers, the one in use
// preselected. Confirming switches the language, reloads the tables whose texts depend on it and
// enters the lobby again (the phase change closes this popup).
public class PanelPopupLanguage : PanelBase
{
    public GameObject slotPrefab;
    public UIGrid grid;
    public UIDraggablePanel draggablePanel;
    public GameObject confirmButton;
    public GameObject closeButton;

    readonly List<GameObject> slots = new List<GameObject>();
    string selectedLanguage = "";
    PanelPopupLanguageSlot selectedSlot;

    public List<GameObject> GetSlots() { return slots; }
    public string GetSelectedLanguage() { return selectedLanguage; }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime)
        {
            if (slotPrefab != null)
                slotPrefab.SetActive(false);
            if (confirmButton != null)
                UIEventListener.Get(confirmButton).onClick = OnClick;
            if (closeButton != null)
                UIEventListener.Get(closeButton).onClick = OnClick;
        }
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        slots.Clear();
        selectedLanguage = "";
        selectedSlot = null;
        string current = Localization.instance.currentLanguage;
        foreach (string language in LanguageManager.GetInstance().GetLanguageNames())
        {
            if (slotPrefab == null || grid == null)
                break;
            var made = (GameObject)Instantiate(slotPrefab);
            GameUtil.SetParentKeepLocal(made.transform, grid.transform);
            made.SetActive(true);
            PanelPopupLanguageSlot slot = made.GetComponent<PanelPopupLanguageSlot>();
            if (slot != null)
            {
                slot.SetData(language, this);
                if (language == current)
                {
                    Select(slot);
                    slot.SetApplied(true);
                }
            }
            slots.Add(made);
        }
        if (grid != null)
        {
            grid.sortByName = true;
            grid.Reposition();
        }
        if (draggablePanel != null)
            draggablePanel.ResetPosition();
    }

    public void Select(PanelPopupLanguageSlot slot)
    {
        if (slot == null || slot.GetLanguage() == selectedLanguage)
            return;
        selectedLanguage = slot.GetLanguage();
        if (selectedSlot != null)
            selectedSlot.SetSelected(false);
        selectedSlot = slot;
        slot.SetSelected(true);
    }

    public void MarkApplied(PanelPopupLanguageSlot slot)
    {
        foreach (GameObject made in slots)
        {
            PanelPopupLanguageSlot each = made != null ? made.GetComponent<PanelPopupLanguageSlot>() : null;
            if (each != null)
                each.SetApplied(false);
        }
        if (slot != null)
            slot.SetApplied(true);
    }

    public void OnClick(GameObject clicked)
    {
        if (clicked == null)
            return;
        if (clicked == confirmButton)
        {
            if (string.IsNullOrEmpty(selectedLanguage))
            {
                Debug.LogWarning("language popup: no language chosen");
                return;
            }
            MarkApplied(selectedSlot);
            LanguageManager.GetInstance().ApplyLanguage(selectedLanguage);
            AccountInfoManager.GetInstance().LoadTables();
            AchievementInfoManager.GetInstance().LoadTables();
            BallInfoManager.GetInstance().LoadTables();
            RankManager.GetInstance().LoadTables();
            StageInfoManager.GetInstance().LoadTables();
            GameModeState.GetInstance().mode = 0;
            PhaseManager phases = PhaseManager.GetInstance();
            if (phases != null)
                phases.ChangePhase((int)CommonDefine.Phase.Lobby);
            else
                Debug.LogError("language popup: no phase manager to enter the lobby");
        }
        else if (clicked == closeButton)
        {
            Close();
        }
    }
}
