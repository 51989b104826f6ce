using KorvaEngine;

// Enables a component while the checkbox (on this object, or sending its activate message here)
// is checked, or while it is not when inverse.
public class UICheckboxControlledComponent : MonoBehaviour
{
    public MonoBehaviour target;
    public bool inverse = false;

    bool mUsingDelegates = false;

    void Start()
    {
        UICheckbox cb = GetComponent<UICheckbox>();
        if (cb != null)
        {
            mUsingDelegates = true;
            cb.onStateChange += OnActivateDelegate;
        }
    }

    void OnActivateDelegate(bool isActive)
    {
        if (enabled && target != null)
            target.enabled = inverse ? !isActive : isActive;
    }

    // A checkbox on this object drives the target through its delegate only, not twice.
    void OnActivate(bool isActive)
    {
        if (!mUsingDelegates)
            OnActivateDelegate(isActive);
    }
}
