// Shows and hides its own game object.
public class ActivationToggle : GameBehaviour
{
    public void Hide() { SetActive(false); }
    public void Show() { SetActive(true); }
    public bool IsShown() { return IsActiveSelf(); }
}
