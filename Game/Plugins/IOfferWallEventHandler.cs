// Hears how an offer-wall placement event it sent came back.
public interface IOfferWallEventHandler
{
    void SendEventCompleted(OfferWallEvent placement, bool contentAvailable);
    void SendEventFailed(OfferWallEvent placement, int code);
}
