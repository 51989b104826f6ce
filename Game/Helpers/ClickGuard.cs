using System.Collections;
using KorvaEngine;

// Keeps a button from taking a second click within `lockTime` seconds of game time by switching
// its collider off in between. An image button's collider is switched through the button, so its
// disabled face shows the lock.
public class ClickGuard : MonoBehaviour
{
    public Collider targetCollider;
    public float lockTime = 0.7f;

    void Awake()
    {
        if (targetCollider == null)
            targetCollider = collider;
    }

    void OnEnable()
    {
        StopAllCoroutines();
        if (targetCollider != null)
            Open(true);
    }

    void OnClick()
    {
        if (targetCollider == null)
            return;
        Open(false);
        StartCoroutine(DisableFor(lockTime));
    }

    // Off for that many seconds of game time, then on again.
    IEnumerator DisableFor(float seconds)
    {
        Open(false);
        yield return new WaitForSeconds(seconds);
        if (targetCollider != null)
            Open(true);
    }

    void Open(bool open)
    {
        UIImageButton button = targetCollider.GetComponent<UIImageButton>();
        if (button != null)
            button.isEnabled = open;
        else
            targetCollider.enabled = open;
    }
}
