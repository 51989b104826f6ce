// The pin-set tab's badge: the pin-set offers the player could buy now.
public class ShopPinCountBadge : ShopCountBadge
{
}
