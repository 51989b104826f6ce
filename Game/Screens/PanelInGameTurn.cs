using KorvaEngine;

// The lower part of the screen during a game: the players' cards (in the variants), the local
// player's turn marker, up to three item buttons and the question-box notice. The overlay holds
// one and forwards the play phases' calls to it; the variants fill in the five hooks.
public abstract class PanelInGameTurn : PanelBase
{
    public const int UsedSlotCount = 3;

    public GameObject turnMarker;
    public GameObject panelButton;
    public InGameItemSlot[] itemSlots = new InGameItemSlot[0];
    public PanelBase buttonPanel;
    // May be absent.
    public QuestionBoxNotice questionBoxNotice;
    // Set once per game by the variant's OnSetup.
    public bool[] slotEnabled = new bool[UsedSlotCount];

    // After the local ball was released.
    public virtual void OnThrowLocked() { }
    public virtual void OnRefresh() { }
    public abstract void OnCloseConfirms();
    public abstract void OnSetup();
    public virtual void OnStart() { }

    public void Prepare()
    {
        OnSetup();
        if (questionBoxNotice != null)
            questionBoxNotice.Hide();
    }

    public void CloseItemConfirms()
    {
        foreach (InGameItemSlot slot in itemSlots)
        {
            if (slot != null)
                slot.CloseConfirm();
        }
        OnCloseConfirms();
    }

    public void Refresh()
    {
        if (panelButton != null)
            panelButton.SetActive(true);
        bool localTurn = IsLocalTurn();
        if (turnMarker != null)
            turnMarker.SetActive(localTurn);
        // While the other player throws the slots keep their state.
        if (localTurn)
        {
            for (int i = 0; i < itemSlots.Length && i < UsedSlotCount; ++i)
            {
                InGameItemSlot slot = itemSlots[i];
                if (slot == null)
                    continue;
                if (i < slotEnabled.Length && slotEnabled[i])
                {
                    slot.SetActive(true);
                    slot.Refresh();
                }
                else
                {
                    slot.SetActive(false);
                }
            }
        }
        OnRefresh();
    }

    // The argument is the play phases' and carries nothing the panel needs.
    public void RefreshSlots(int unused)
    {
        foreach (InGameItemSlot slot in itemSlots)
        {
            if (slot != null)
                slot.Recheck();
        }
        if (IsLocalTurn() && panelButton != null)
            panelButton.SetActive(false);
        OnThrowLocked();
    }

    public void HideTurnMarker()
    {
        if (turnMarker != null)
            turnMarker.SetActive(false);
    }

    public void OnItemUsed(int itemCode)
    {
        foreach (InGameItemSlot slot in itemSlots)
        {
            if (slot != null)
                slot.OnItemUsed(itemCode);
        }
    }

    public void ShowQuestionBoxResult(QuestionBoxReward result)
    {
        if (questionBoxNotice != null)
            questionBoxNotice.Show(result);
    }

    public void RefreshQuestionBoxNotice()
    {
        if (questionBoxNotice != null)
            questionBoxNotice.Replay();
    }

    void Start()
    {
        if (panelButton != null)
            UIEventListener.Get(panelButton).onClick = OnClickPanelButton;
        OnStart();
    }

    void OnClickPanelButton(GameObject clicked)
    {
        if (clicked == panelButton && buttonPanel != null)
            PanelManager.ShowPanel(buttonPanel);
    }

    // The current thrower of the running game is the signed-in player.
    public static bool IsLocalTurn()
    {
        GameSession thrower = CurrentThrower();
        return thrower != null && thrower.IsLocalPlayerTurn();
    }

    public static GameSession CurrentThrower()
    {
        TurnController turns = TurnController.Instance;
        return turns != null ? turns.GetCurrentPlayer() : null;
    }
}
