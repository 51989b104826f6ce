using System;
using System.Collections;
using System.Globalization;
using KorvaEngine;

// The lobby's shop button: the new mark while the shop has something new, otherwise the count of
// its notices (read once a second); the time left of the soonest timed sale, counted down once a
// second with its clip, or the idle clip without one.
public class ShopButtonBadge : MonoBehaviour
{
    public const string OfferTimeKey = "ShopOfferTime";
    public const float PollSeconds = 1.0f;

    public GameObject countObject;
    public UILabel countLabel;
    public Animation badgeAnimation;
    public string idleClip = "";
    public GameObject newMarkObject;
    // The sale countdown: its label and the clip played at each of its seconds.
    public UILabel offerTimeLabel;
    public string offerClip = "";

    int lastCount = -1;

    void OnEnable()
    {
        ShopManager shop = ShopManager.GetInstance();
        if (shop.HasNewMark())
        {
            SetActive(newMarkObject, true);
            SetActive(countObject, false);
        }
        else
        {
            SetActive(newMarkObject, false);
            StartCoroutine(PollNoticeCount());
        }
        DateTime end;
        if (shop.TryGetOfferEndTime(out end))
            StartCoroutine(OfferCountdown(end));
        else
            BalanceCounter.PlayIdle(badgeAnimation, idleClip);
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }

    public IEnumerator PollNoticeCount()
    {
        while (true)
        {
            int count = ShopManager.GetInstance().GetNoticeCount();
            if (count != lastCount)
            {
                lastCount = count;
                SetActive(countObject, count > 0);
                if (countLabel != null)
                    countLabel.text = count.ToString(CultureInfo.InvariantCulture);
            }
            yield return new WaitForSeconds(PollSeconds);
        }
    }

    // End is in universal time. The time left shows as days, hours, minutes and seconds, rounded
    // up to a whole second, so that 0 shows only once the sale has ended.
    public IEnumerator OfferCountdown(DateTime end)
    {
        while (true)
        {
            TimeSpan left = end - GameUtil.Now.ToUniversalTime();
            left = left <= TimeSpan.Zero ? TimeSpan.Zero : TimeSpan.FromSeconds(Math.Ceiling(left.TotalSeconds));
            if (badgeAnimation != null && !string.IsNullOrEmpty(offerClip) && badgeAnimation.GetClip(offerClip) != null)
                badgeAnimation.Play(offerClip);
            if (offerTimeLabel != null)
                offerTimeLabel.text = Localization.instance.Format(OfferTimeKey, left.Days, left.Hours, left.Minutes, left.Seconds);
            if (left == TimeSpan.Zero)
            {
                BalanceCounter.PlayIdle(badgeAnimation, idleClip);
                yield break;
            }
            yield return new WaitForSeconds(PollSeconds);
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
