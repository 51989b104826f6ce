// An offer-wall placement event: registered under an identifier of its own when made, so that
// the answers to it always find it.
public class OfferWallEvent
{
    public readonly string identifier;
    public readonly string name;
    public readonly string parameter;
    public IOfferWallEventHandler handler;

    public OfferWallEvent(string name) : this(name, null)
    {
    }

    public OfferWallEvent(string name, string parameter)
    {
        this.name = name;
        this.parameter = parameter;
        identifier = OfferWallPlugin.CreateEvent(this, name, parameter);
    }

    public void Send(IOfferWallEventHandler handler)
    {
        this.handler = handler;
        OfferWallPlugin.SendEvent(identifier);
    }

    public void Show()
    {
        OfferWallPlugin.ShowEvent(identifier);
    }
}
