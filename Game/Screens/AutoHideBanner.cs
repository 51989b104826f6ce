using System.Collections;
using KorvaEngine;

// A banner that shows for as long as its animation plays and then hides itself.
public class AutoHideBanner : MonoBehaviour
{
    // Shows the banner, plays the animation's clip unless it already plays, and hides the banner
    // once it has stopped (at once without an animation).
    public void Show(Animation animation)
    {
        gameObject.SetActive(true);
        if (animation != null && !animation.isPlaying)
            animation.Play();
        StopAllCoroutines();
        StartCoroutine(HideRoutine(animation));
    }

    IEnumerator HideRoutine(Animation animation)
    {
        while (animation != null && animation.isPlaying)
            yield return null;
        gameObject.SetActive(false);
    }
}
