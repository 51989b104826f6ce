using KorvaEngine;

// The versus panel's prize, counted up from nothing while the stakes count down.
public class MatchPrizeCounter : GameBehaviour
{
    public const float CountStart = 1.62f;
    public const float CountEnd = 2.42f;

    public UILabel prizeLabel;

    public void Play()
    {
        SetActive(true);
        if (!IsActiveInHierarchy())
            return;
        InGameItemController items = InGameItemController.GetInstance();
        long prize = items != null ? items.GetPrize() : 0;
        StartCoroutine(LabelHelper.CountUp(prizeLabel, CountStart, CountEnd, 0, prize, false));
    }

    public void Hide()
    {
        SetActive(false);
    }

    void OnDestroy()
    {
        StopAllCoroutines();
    }
}
