using KorvaEngine;

// A smaller pair of lobby shortcuts: the slot machine, and the friend invitation, whose own
// object is hidden while a friend match is being prepared.
public class PanelSlotShortcut : PanelBase
{
    public GameObject slotMachineButton;
    public GameObject invitationButton;
    public GameObject invitationOnlyObject;

    void Start()
    {
        if (ListenToClicks(OnClickButton, slotMachineButton, invitationButton) > 0)
            Debug.LogError(name + ": the shortcut misses one of its buttons");
    }

    void OnEnable()
    {
        if (invitationOnlyObject != null)
            invitationOnlyObject.SetActive(GameModeState.GetInstance().mode != (int)CommonDefine.GameMode.FriendMatch);
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == slotMachineButton)
        {
            GameModeState.GetInstance().mode = (int)CommonDefine.GameMode.SlotOrRoulette;
            PhaseManager phases = PhaseManager.GetInstance();
            if (phases != null)
                phases.ChangePhase((int)CommonDefine.Phase.SlotMachine);
        }
        else if (clicked == invitationButton)
            InvitePopup.ShowScenePopup();
    }
}
