// A part of a hurdle object that is reset when the object starts.
public class HurdlePart : GameBehaviour
{
    public int Index = -1;

    public void ResetPart()
    {
        OnResetPart();
    }

    protected virtual void OnResetPart() {}
}
