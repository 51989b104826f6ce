using System.Globalization;
using KorvaEngine;

// The lobby's shortcuts to the slot machine and the roulette, each with the count of plays
// waiting there on its badge.
public class PanelLobbyShortcuts : PanelBase
{
    public GameObject slotMachineButton;
    public GameObject rouletteButton;
    public GameObject[] badgeObjects = new GameObject[2];
    public UILabel[] countLabels = new UILabel[2];

    int[] lastCounts;

    void Start()
    {
        lastCounts = new[] { -1, -1 };
        if (ListenToClicks(OnClickButton, slotMachineButton, rouletteButton) > 0)
            Debug.LogError(name + ": the shortcuts miss one of their buttons");
    }

    public override void OnOpen(bool firstTime)
    {
        WriteCount(0, CurrentCount(0));
        WriteCount(1, CurrentCount(1));
    }

    public override void OnUpdate()
    {
        for (int i = 0; i < 2; ++i)
        {
            int count = CurrentCount(i);
            if (lastCounts == null || lastCounts[i] != count)
                WriteCount(i, count);
        }
    }

    static int CurrentCount(int index)
    {
        PlayerData player = PlayerData.GetInstance();
        return index == 0 ? player.GetSlotPlays() : player.GetRoulettePlays();
    }

    void WriteCount(int index, int count)
    {
        if (lastCounts == null)
            lastCounts = new[] { -1, -1 };
        lastCounts[index] = count;
        if (badgeObjects != null && index < badgeObjects.Length && badgeObjects[index] != null)
            badgeObjects[index].SetActive(count > 0);
        if (countLabels != null && index < countLabels.Length && countLabels[index] != null)
            countLabels[index].text = count.ToString(CultureInfo.InvariantCulture);
    }

    void OnClickButton(GameObject clicked)
    {
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases == null)
            return;
        if (clicked == slotMachineButton)
            phases.ChangePhase((int)CommonDefine.Phase.SlotMachine);
        else if (clicked == rouletteButton)
            phases.ChangePhase((int)CommonDefine.Phase.Roulette);
    }
}
