// The ball tab's badge: the ball offers the player could buy now.
public class ShopBallCountBadge : ShopCountBadge
{
}
