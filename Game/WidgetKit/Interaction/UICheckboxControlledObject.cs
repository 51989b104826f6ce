using KorvaEngine;

// Shows a game object while the checkbox is checked (hides it when inverse).
public class UICheckboxControlledObject : MonoBehaviour
{
    public GameObject target;
    public bool inverse = false;

    void OnEnable()
    {
        UICheckbox cb = GetComponent<UICheckbox>();
        if (cb != null)
            OnActivate(cb.isChecked);
    }

    void OnActivate(bool isActive)
    {
        if (target == null)
            return;
        UITools.SetActiveTree(target, inverse ? !isActive : isActive);
        UIPanel panel = UITools.FindComponentUpwards<UIPanel>(target);
        if (panel != null)
            panel.Refresh();
    }
}
