using KorvaEngine;

// A click switches the target object on or off.
public class UIButtonActivate : MonoBehaviour
{
    public GameObject target;
    public bool state = true;

    void OnClick()
    {
        if (target != null)
            UITools.SetActiveTree(target, state);
    }
}
