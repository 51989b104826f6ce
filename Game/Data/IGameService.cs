// The game's helper service. No caller uses any of its operations yet, so it declares none; an
// operation is added here with its first caller.
public interface IGameService
{
}
