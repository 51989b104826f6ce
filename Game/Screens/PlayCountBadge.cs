using System.Globalization;
using KorvaEngine;

// The plays waiting for the player on a lobby button: the larger of the slot-machine plays and
// the draws the balance affords, each counted only when its switch is on.
public class PlayCountBadge : GameBehaviour
{
    public GameObject badgeObject;
    public UILabel countLabel;
    public bool countSlotPlays = true;
    public bool countDraws = true;

    int lastCount = -1;

    void Update()
    {
        Refresh();
    }

    public void Refresh()
    {
        PlayerData player = PlayerData.GetInstance();
        int count = 0;
        if (countSlotPlays)
            count = Mathf.Max(count, player.GetSlotPlays());
        if (countDraws)
            count = Mathf.Max(count, player.GetRoulettePlays());
        if (count == lastCount)
            return;
        lastCount = count;
        if (badgeObject != null)
            badgeObject.SetActive(count > 0);
        if (countLabel != null)
            countLabel.text = count.ToString(CultureInfo.InvariantCulture);
    }
}
