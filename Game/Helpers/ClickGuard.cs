using System.Collections;
using KorvaEngine;

// Keeps a button from taking a second click within `lockTime` seconds of game time by switching
// its collider off in between.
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
            targetCollider.enabled = true;
    }

    void OnClick()
    {
        if (targetCollider == null)
            return;
        targetCollider.enabled = false;
        StartCoroutine(Unlock());
    }

    IEnumerator Unlock()
    {
        targetCollider.enabled = false;
        yield return new WaitForSeconds(lockTime);
        if (targetCollider != null)
            targetCollider.enabled = true;
    }
}
