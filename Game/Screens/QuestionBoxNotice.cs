using System.Collections;
using System.Globalization;
using KorvaEngine;

// The announcement of the newest question-box result: one group per result kind. Kinds 0 to 3
// show their amount and hide themselves when their clip ends; kind 4 stays until the next
// Replay, which plays its closing clip.
public class QuestionBoxNotice : GameBehaviour
{
    public const int KindCount = 5;
    public const int TimedKindCount = 4;
    public const int HeldKind = 4;
    // The item kind that shows the extra object of kind 3.
    public const int ExtraItemKind = 4;
    public const int ExtraObjectKind = 3;
    public const string ResultPatternKey = "QuestionBoxResult";

    // Kinds 0 to 3.
    public GameObject[] groupObjects = new GameObject[TimedKindCount];
    public UILabel[] textLabels = new UILabel[TimedKindCount];
    public Animation[] animations = new Animation[TimedKindCount];
    public string[] clips = new string[TimedKindCount];
    public GameObject extraObject;
    // Kind 4.
    public GameObject heldGroup;
    public Animation heldAnimation;
    public string heldIntroClip;
    public string heldCloseClip;

    QuestionBoxReward shown;

    public QuestionBoxReward GetShownResult() { return shown; }

    public void Show(QuestionBoxReward result)
    {
        shown = result;
        int kind = result != null ? result.Kind : -1;
        for (int k = 0; k < KindCount; ++k)
        {
            GameObject group = k < TimedKindCount ? Element(groupObjects, k) : heldGroup;
            if (group != null)
                group.SetActive(k == kind);
        }
        SetActive(true);
        StopAllCoroutines();
        if (kind >= 0 && kind < TimedKindCount)
        {
            UILabel label = Element(textLabels, kind);
            long amount = result.info != null ? result.info.amount : 0;
            if (label != null)
                label.text = Localization.instance.Format(ResultPatternKey, amount.ToString(CultureInfo.InvariantCulture));
            if (kind == ExtraObjectKind && extraObject != null)
                extraObject.SetActive(result.info != null && result.info.value2 == ExtraItemKind);
            Animation animation = Element(animations, kind);
            Play(animation, Element(clips, kind));
            StartCoroutine(HideWhenStopped(animation));
        }
        else if (kind == HeldKind)
        {
            Play(heldAnimation, heldIntroClip);
        }
    }

    public void Replay()
    {
        if (shown == null)
        {
            Hide();
            return;
        }
        if (shown.Kind != HeldKind)
            return;
        Play(heldAnimation, heldCloseClip);
        StopAllCoroutines();
        if (IsActiveInHierarchy())
            StartCoroutine(HideWhenStopped(heldAnimation));
        else
            Hide();
    }

    public void Hide()
    {
        SetActive(false);
    }

    public IEnumerator HideWhenStopped(Animation animation)
    {
        while (animation != null && animation.isPlaying)
            yield return null;
        Hide();
    }

    static void Play(Animation animation, string clip)
    {
        if (animation != null && !string.IsNullOrEmpty(clip))
            animation.Play(clip);
    }

    static T Element<T>(T[] array, int index) where T : class
    {
        return array != null && index >= 0 && index < array.Length ? array[index] : null;
    }
}
